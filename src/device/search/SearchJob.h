#pragma once
// The search job of the device thread: tries the requested serial ports in
// order, identifies an instrument on each port that opens, reports every
// step as a search event and hands over every instrument found, and ends
// with the end mark (a null driver) unless it was cancelled. Runs on the
// device thread.

#include <functional>
#include <vector>

namespace Device {

class CActivePort;
class CCallback;
struct SSearchRequest;

/// The ports a request tries, in order: only `port`, or 1-256.
std::vector<int> SearchPorts(const SSearchRequest& request);

/// Runs one search. `cancelled` is consulted before every callback, after
/// every port and by the port being searched; `active` shows that port to
/// threads that cancel.
void RunSearch(CCallback& callback, const SSearchRequest& request, const std::function<bool()>& cancelled,
               CActivePort& active);

}  // namespace Device
