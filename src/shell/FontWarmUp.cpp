#include "FontWarmUp.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <system_error>

namespace tw {

FontWarmUp::FontWarmUp() {
  try {
    thread_ = std::thread([font = QGuiApplication::font()]() mutable {
      // The lists draw their titles in the application font and in its bold form.
      QFontMetrics(font).height();
      font.setBold(true);
      QFontMetrics(font).height();
    });
  } catch (const std::system_error&) {
    // Without a thread the fonts are loaded where they are first needed, as they would be anyway.
  }
}

FontWarmUp::~FontWarmUp() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace tw
