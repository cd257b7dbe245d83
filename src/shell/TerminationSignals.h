#pragma once

// Turns SIGTERM, SIGINT and SIGHUP into a signal on the user-interface thread, so that being told
// to stop runs the same shutdown as the Quit command: the store and the options are saved. The
// handler only writes a byte to a pipe; the pipe's reading end is watched by the event loop.
//
// One instance at a time; its destructor puts the previous handlers back.

#include <QObject>
#include <array>
#include <csignal>
#include <memory>

#include "UniqueFd.h"

class QSocketNotifier;

namespace tw {

class TerminationSignals : public QObject {
  Q_OBJECT

public:
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

  // False when the pipe could not be made or a handler could not be installed.
  bool Installed() const { return installed_; }

signals:
  void terminationRequested();

private:
  void Drain();

  UniqueFd readEnd_;
  UniqueFd writeEnd_;
  std::unique_ptr<QSocketNotifier> notifier_;
  // SIGTERM, SIGINT, SIGHUP.
  std::array<struct sigaction, 3> previous_{};
  bool installed_ = false;
};

}  // namespace tw
