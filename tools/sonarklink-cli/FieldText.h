#pragma once
// The text form of the command line's field lists: "name: value" lines,
// nested groups indented by two more blanks, arrays on the line of their
// name.

#include <string>

#include "JsonLayout.h"

namespace cli {

/// The members of the JSON object `fields`, each line indented by `indent` blanks.
std::string FieldText(const ordered_json& fields, int indent);

}  // namespace cli
