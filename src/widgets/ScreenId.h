#pragma once

namespace tw {

// The screens the main window shows one at a time; None before the first one is shown.
enum class ScreenId { None = 0, Welcome = 1, Category = 2, Headlines = 3, Item = 4, Story = 6 };

}  // namespace tw
