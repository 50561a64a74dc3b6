// The colour dialog of the colour picker example: an input line, a pick button, OK and Cancel.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Runs the dialog on the desktop, its pick button offering Colours as they are when it opens;
// the input line's text after OK, nothing after Cancel.
std::optional<std::string> ChooseColour(const std::vector<std::string>& Colours);
