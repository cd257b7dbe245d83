#pragma once

// The welcome screen's page and logo, as values of the device they are shown on.

#include <QString>

#include "Platform.h"

namespace tw {

// A Pocket PC without soft keys has a Continue button under the page.
bool HasContinueButton(const Platform& platform);
// The page: the logo, the Welcome text with the program's name and, on a device with soft keys
// that is not a Smartphone (the desktop), the sentence that points at Continue, asking for a
// click.
QString WelcomePageHtml(const Platform& platform);
// The logo banner for a screen of that width: 176 x 44 below 220 pixels, else 240 x 60.
int WelcomeLogoBitmap(int screenWidth);

}  // namespace tw
