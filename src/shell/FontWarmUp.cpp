#include "FontWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <system_error>
#include <utility>

namespace tw {

namespace {

void WarmUp(QFont font, std::promise<void> configured) {
  // Qt reads the configuration the first time it needs a font, holding its font database; read
  // first, it can be awaited without taking the database.
  FcInit();
  configured.set_value();
  // The lists draw their titles in the application font and in its bold form.
  QFontMetrics(font).height();
  font.setBold(true);
  QFontMetrics(font).height();
}

}  // namespace

FontWarmUp::FontWarmUp() {
  std::promise<void> configured;
  configured_ = configured.get_future().share();
  try {
    thread_ = std::thread(WarmUp, QGuiApplication::font(), std::move(configured));
  } catch (const std::system_error&) {
    // Without a thread the fonts are loaded where they are first needed, as they would be anyway.
  }
}

FontWarmUp::~FontWarmUp() {
  if (thread_.joinable()) thread_.join();
}

void FontWarmUp::AwaitConfiguration() {
  // Without a thread there is nothing to wait for.
  if (thread_.joinable()) configured_.wait();
}

}  // namespace tw
