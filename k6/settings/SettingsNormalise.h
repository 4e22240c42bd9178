#pragma once

namespace k6 {

// What a load of the settings pages writes into FlashImage, without the pages: the clamps and
// rewrites of the option, side-key and two-tone tables, in the load's order. The program runs
// it wherever the pages would load while they are not yet built, so the image holds the same
// bytes whether or not a user has opened a settings page.
void NormaliseSettingsImage();

}  // namespace k6
