// Times the save that the reader makes a moment after a change, over the data folder of
// $XDG_DOCUMENTS_DIR (made by `reader-startup-bench prepare`): the reader's objects (as tidewire
// builds them) open the store, and each run makes one change and times SaveSchedule::SaveNow,
// which the countdown would have run, on the user-interface thread, and the time until the
// stored feeds it handed to its own thread are written too.
//
//   save-bench MODE RUNS
//
// MODE is what changed before each save:
//   settings   a view setting: the channels file alone is written;
//   read       one item read in a channel opened before: its stored feed and the channels file;
//   read10     one item read in each of ten opened channels.
// Prints "mode=... channels=N run=R ui_ms=T disk_ms=D" for each run.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "AppObjects.h"
#include "ChannelFiles.h"
#include "ChannelOpening.h"
#include "ChannelStore.h"
#include "SaveSchedule.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The channels to read in, opened as the user would before the timed runs.
std::vector<tw::ChannelPtr> OpenChannels(tw::AppObjects& objects, std::size_t count) {
  std::vector<tw::ChannelPtr> opened;
  for (const auto& category : objects.Store().categories) {
    for (const tw::ChannelPtr& channel : category->Channels()) {
      if (opened.size() == count) return opened;
      if (!tw::StoredFeedExists(*channel, objects.Layout())) continue;
      tw::ReadStoredFeedOf(*channel, objects.Layout());
      if (!channel->Items().empty()) opened.push_back(channel);
    }
  }
  return opened;
}

int ChannelCount(const tw::ChannelStore& store) {
  int count = 0;
  for (const auto& category : store.categories) count += static_cast<int>(category->ChannelCount());
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 2 ? argv[1] : "";
  const int runs = argc > 2 ? std::atoi(argv[2]) : 0;
  const std::size_t channels = mode == "read10" ? 10 : mode == "read" ? 1 : 0;
  if ((mode != "settings" && channels == 0) || runs < 1) {
    std::fprintf(stderr, "usage: save-bench settings|read|read10 RUNS\n");
    return 2;
  }
  QApplication application(argc, argv);
  tw::AppObjects objects;
  if (!objects.OpenChannelsFile().read) {
    std::fprintf(stderr, "no channels file in $XDG_DOCUMENTS_DIR/TWChannelsData\n");
    return 1;
  }
  const std::vector<tw::ChannelPtr> opened = OpenChannels(objects, channels);
  if (opened.size() != channels) return 1;
  objects.Saving().SaveNow();
  objects.Saving().FinishWrites();

  for (int run = 1; run <= runs; ++run) {
    if (opened.empty()) objects.Store().view.newHeadlinesOnly ^= true;
    for (const tw::ChannelPtr& channel : opened) {
      auto& item = *channel->Items().at(static_cast<std::size_t>(run) % channel->Items().size());
      item.read = !item.read;
      channel->itemsChanged = true;
    }
    const Clock::time_point begin = Clock::now();
    if (!objects.Saving().SaveNow()) return 1;
    const Clock::time_point returned = Clock::now();
    objects.Saving().FinishWrites();
    std::printf("mode=%.*s channels=%d run=%d ui_ms=%.2f disk_ms=%.2f\n",
                static_cast<int>(mode.size()), mode.data(), ChannelCount(objects.Store()), run,
                MsBetween(begin, returned), MsBetween(begin, Clock::now()));
  }
  return 0;
}
