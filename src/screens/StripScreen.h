#pragma once

// A screen with a progress strip at its bottom (the category, headlines and item screens). The
// refresh engine's progress goes to the strip of the screen shown when a refresh begins.

class QWidget;

namespace tw {

class ProgressBar;

class StripScreen {
public:
  virtual ~StripScreen() = default;

  virtual ProgressBar& Strip() = 0;
  // Gives the strip its height, or none, and lays the screen out again.
  virtual void ShowStrip(bool shown) = 0;
};

// None for a screen without a strip.
inline StripScreen* StripScreenOf(QWidget* screen) { return dynamic_cast<StripScreen*>(screen); }

}  // namespace tw
