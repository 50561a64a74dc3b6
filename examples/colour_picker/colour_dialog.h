// The colour dialog of the colour picker example: an input line, a pick button, OK and Cancel.
#pragma once

#include <optional>
#include <string>

// Runs the dialog on the desktop; the input line's text after OK, nothing after Cancel.
std::optional<std::string> ChooseColour();
