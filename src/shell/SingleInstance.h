#pragma once

// One reader per user. The first copy listens on a local socket named after the user; a later copy
// finds it there, asks it to come forward and gives up. The socket lives in the user's runtime
// folder when there is one, so that no other user can take the name.

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace tw {

class SingleInstance : public QObject {
  Q_OBJECT

public:
  // The socket of this user: "tidewire-<uid>" in $XDG_RUNTIME_DIR, else in the temporary folder.
  static QString DefaultName();

  explicit SingleInstance(QString name, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when this is the first copy, which now listens; false when a running copy was found and
  // asked to come forward. A copy that cannot listen still runs: it is then just not findable.
  bool Claim();

signals:
  // A later copy asked this one to show its window.
  void comeForwardRequested();

private:
  bool AskRunningCopy();
  void Answer();

  const QString name_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace tw
