#pragma once

// TW_BENCH_LAYOUT=wide runs a benchmark in a desktop-sized window, which shows the channels, the
// headlines and the page side by side; anything else keeps the window the benchmark chose.

#include <QSize>
#include <cstdlib>
#include <string_view>

#include "MainWindow.h"

inline bool WideBenchLayout() {
  const char* layout = std::getenv("TW_BENCH_LAYOUT");
  return layout && std::string_view(layout) == "wide";
}

inline void ApplyBenchLayout(tw::MainWindow& window) {
  if (WideBenchLayout()) window.resize(QSize(1280, 800));
}
