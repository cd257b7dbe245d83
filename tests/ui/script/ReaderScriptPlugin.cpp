// A Qt plug-in that the real reader loads in a test (QT_PLUGIN_PATH and
// QT_QPA_GENERIC_PLUGINS=twscript:<file>) to do what a user does, through the widgets alone: it
// adds a channel with the wizard ("2 Enter Channel URL", an address, a title starting with "Z" so
// that it sorts last), opens the first channel of the list and its first headline. When all that
// is done it writes <file>, so that the test knows the changes were made; whether they were saved
// is for the test to see, from outside the process.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr int kTickMs = 50;

QWidget* MainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && !widget->isModal() && widget->findChild<QAbstractItemView*>()) {
      return widget;
    }
  }
  return nullptr;
}

// The visible button of that text; clicked later, from the event loop, since it may open a
// dialog that runs an event loop of its own.
bool ClickLater(QWidget* within, const QString& text) {
  if (!within) return false;
  for (QAbstractButton* button : within->findChildren<QAbstractButton*>()) {
    if (button->isVisible() && button->text() == text) {
      QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
      return true;
    }
  }
  return false;
}

// The list the shown screen has; none before it has rows.
QAbstractItemView* ShownList() {
  QWidget* window = MainWindow();
  if (!window) return nullptr;
  for (QAbstractItemView* list : window->findChildren<QAbstractItemView*>()) {
    if (list->isVisible() && list->model() && list->model()->rowCount() > 0) return list;
  }
  return nullptr;
}

// Chooses the first row of the shown list, as Enter on it does; false while there is no list
// other than `before`.
bool ChooseFirstRow(QAbstractItemView*& before) {
  QAbstractItemView* list = ShownList();
  if (!list || list == before) return false;
  before = list;
  list->setCurrentIndex(list->model()->index(0, 0));
  QMetaObject::invokeMethod(
      list, [list] { QTest::keyClick(list, Qt::Key_Return); }, Qt::QueuedConnection);
  return true;
}

class ReaderScript : public QObject {
public:
  explicit ReaderScript(QString doneFile) : doneFile_(std::move(doneFile)) {
    steps_ = {
        [] { return ClickLater(MainWindow(), QStringLiteral("New")); },
        [] {
          QWidget* wizard = QApplication::activeModalWidget();
          auto* methods = wizard ? wizard->findChild<QListWidget*>() : nullptr;
          if (!methods || !methods->isVisible()) return false;
          QTest::keyClick(methods, Qt::Key_2);
          return true;
        },
        [] {
          QWidget* wizard = QApplication::activeModalWidget();
          if (!wizard) return false;
          std::vector<QLineEdit*> boxes;
          for (QLineEdit* box : wizard->findChildren<QLineEdit*>()) {
            if (box->isVisible()) boxes.push_back(box);
          }
          if (boxes.size() != 2) return false;
          boxes[0]->setText(QStringLiteral("http://127.0.0.1:9/added.xml"));
          boxes[1]->setText(QStringLiteral("Zephyr Added"));
          return ClickLater(wizard, QStringLiteral("Finish"));
        },
        [this] { return !QApplication::activeModalWidget() && ChooseFirstRow(list_); },
        [this] { return ChooseFirstRow(list_); },
    };
    connect(&timer_, &QTimer::timeout, this, &ReaderScript::Tick);
    timer_.start(kTickMs);
  }

private:
  void Tick() {
    if (next_ < steps_.size() && steps_[next_]()) ++next_;
    if (next_ < steps_.size()) return;
    timer_.stop();
    QFile done(doneFile_);
    done.open(QIODevice::WriteOnly);
  }

  QString doneFile_;
  std::vector<std::function<bool()>> steps_;
  std::size_t next_ = 0;
  QAbstractItemView* list_ = nullptr;
  QTimer timer_;
};

class ReaderScriptPlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ReaderScriptPlugin.json")

public:
  QObject* create(const QString&, const QString& doneFile) override {
    return new ReaderScript(doneFile);
  }
};

}  // namespace

#include "ReaderScriptPlugin.moc"
