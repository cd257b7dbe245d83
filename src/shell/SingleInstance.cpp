#include "SingleInstance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace tw {

namespace {

const QByteArray kComeForward = QByteArrayLiteral("come-forward\n");
constexpr int kWaitMs = 1000;

// No other user can reach a socket in a folder that only this user may enter. Anywhere else (the
// temporary folder) the socket itself is made this user's alone, which costs Qt a temporary
// folder with a random name, and the start-up the random generator's first seeding.
bool InPrivateFolder(const QString& name) {
  const QFileInfo socket(name);
  if (!socket.isAbsolute()) return false;
  struct stat folder {};
  if (::stat(QFile::encodeName(socket.absolutePath()).constData(), &folder) != 0) return false;
  return S_ISDIR(folder.st_mode) && folder.st_uid == ::getuid() && (folder.st_mode & 077) == 0;
}

}  // namespace

QString SingleInstance::DefaultName() {
  const QString name = QStringLiteral("tidewire-%1").arg(::getuid());
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QDir(runtime).exists()) {
    return QDir(runtime).filePath(name);
  }
  return name;
}

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Claim() {
  if (AskRunningCopy()) return false;
  // Nobody answered, so a socket file left there belongs to a copy that ended without cleaning up.
  QLocalServer::removeServer(name_);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(InPrivateFolder(name_) ? QLocalServer::NoOptions
                                                   : QLocalServer::UserAccessOption);
  connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::Answer);
  if (!server_->listen(name_)) server_.reset();
  return true;
}

bool SingleInstance::AskRunningCopy() {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(kWaitMs)) return false;
  socket.write(kComeForward);
  socket.waitForBytesWritten(kWaitMs);
  socket.disconnectFromServer();
  return true;
}

void SingleInstance::Answer() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (!socket->canReadLine()) return;
      if (socket->readLine() == kComeForward) emit comeForwardRequested();
      socket->disconnectFromServer();
    });
  }
}

}  // namespace tw
