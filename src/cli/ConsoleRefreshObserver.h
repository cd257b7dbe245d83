#pragma once

// How tidewire-cli shows a refresh, on standard error. On a terminal each channel has one line
// that follows its steps, with a bar and the step's text, cut to the terminal's width and
// rewritten in place; anywhere else (a log, a pipe) each channel gets one line as it ends. Either
// way the line a channel ends with says how it ended, and why files besides its feed did not come.
// A logo that a refresh of all channels fetches later and that fails gets a line of its own.
// Nothing shown carries a channel's address, so no password in one reaches the output.
//
// Threads. The command refreshes in its main thread (RefreshEngine::RefreshAllNow), which owns the
// store: the observer applies each result to the store as it comes.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ChannelStore.h"
#include "RefreshObserver.h"

namespace tw {

// What the command does beside showing the refresh, as each channel's refresh begins and after it
// has ended.
struct ChannelRefreshHooks {
  std::function<void()> begins;
  std::function<void(const ChannelPtr&)> ended;
};

class ConsoleRefreshObserver final : public RefreshObserver {
public:
  // terminal: whether standard error is one.
  ConsoleRefreshObserver(bool terminal, ChannelStore& store, ChannelRefreshHooks hooks);

  void RefreshBegun(std::int32_t channelId) override;
  void BeginProgress(std::int32_t channelId, std::optional<StringId> text,
                     std::int64_t steps) override;
  void StepProgress(std::int32_t channelId, std::optional<StringId> text) override;
  void SetProgressPos(std::int32_t channelId, std::int64_t position) override;
  void EndProgress(std::int32_t channelId) override;
  void RefreshResultReady(RefreshResult result) override;
  void RefreshDone(std::int32_t channelId, RefreshOutcome outcome,
                   RefreshCompletion completion) override;
  void RefreshAllDone(const RefreshTally& tally) override;

private:
  struct Progress {
    std::int64_t steps = 1;
    std::int64_t position = 0;
    std::u16string stepText;
  };

  void Draw(std::int32_t channelId, const Progress& progress);
  // On a terminal the line replaces the one being shown, and ends it when it is final.
  void Show(const std::u16string& line, bool final);

  const bool terminal_;
  ChannelStore& store_;
  const ChannelRefreshHooks hooks_;
  std::map<std::int32_t, Progress> progress_;
  // The offline failures of each channel's result, until its line is shown.
  std::map<std::int32_t, std::vector<std::u16string>> offlineFailures_;
};

}  // namespace tw
