/*
 * Assembles the welcome page from resource strings and chooses button, closing sentence and logo
 * from the device and the screen width.
 */
#include "WelcomePage.h"

#include "Resources.h"

namespace tw {

namespace {

constexpr int kLargeLogo = 1051;
constexpr int kSmallLogo = 1054;
constexpr int kSmallLogoBelow = 220;
constexpr qsizetype kLongestBody = 1039;

QString Text(StringId text) { return QString::fromStdU16String(ResourceString(text)); }

bool IsPocketPcWithSoftKeys(const Platform& platform) {
  return !platform.IsSmartphone && platform.PlatformKind == PlatformKind::Desktop;
}

}  // namespace

bool HasContinueButton(const Platform& platform) {
  return !platform.IsSmartphone && platform.PlatformKind != PlatformKind::Desktop;
}

QString WelcomePageHtml(const Platform& platform) {
  QString body = Text(StringId::Welcome);
  // Runs before the Continue sentence is appended, so a %s in that sentence would stay as it is.
  body.replace(QStringLiteral("%s"), Text(StringId::ProgramTitle));
  if (IsPocketPcWithSoftKeys(platform)) body += Text(StringId::ClickContinue);
  // Only the text is cut to kLongestBody, from its end; the closing tags are added afterwards and
  // survive.
  return QStringLiteral(
             "<html><body bgColor=\"#ffffff\" leftMargin=\"2\" topMargin=\"2\" "
             "rightMargin=\"2\" bottomMargin=\"2\">") +
         body.left(kLongestBody) + QStringLiteral("</body></html>");
}

int WelcomeLogoBitmap(int screenWidth) {
  return screenWidth < kSmallLogoBelow ? kSmallLogo : kLargeLogo;
}

}  // namespace tw
