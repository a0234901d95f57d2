#pragma once
// The live view's process-wide flags: they outlive one strip, as the next
// strip must still start a new object after "Next (F9)" or a logging run.
// User-interface thread.

namespace LiveFlags {

/// "Next (F9)" was pressed, or a logging run ended: the next reading starts a new object.
inline bool nextPressed = false;
/// The last settings write succeeded.
inline bool settingsSent = true;

}  // namespace LiveFlags
