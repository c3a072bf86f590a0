// What the window remembers from one start to the next: whether the text
// is checked as the user types.
#pragma once

namespace gramvik::window::settings {

bool checkAsYouType();
void setCheckAsYouType(bool on);

}  // namespace gramvik::window::settings
