#include "app/first_paint_report.h"

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <cstdio>

#include "platform/process_memory.h"

namespace folkroll {

namespace {

// Watches the list's first paint and reports once the paint cycle it belongs to is over: a call
// queued from inside the paint runs after the window's whole frame was drawn and handed on.
class FirstPaintWatch : public QObject {
 public:
  explicit FirstPaintWatch(TFormMain& window) : QObject(&window), window_(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      watched->removeEventFilter(this);
      QMetaObject::invokeMethod(this, [this] { Report(); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void Report() const {
    std::printf("shown %d %ld\n", window_.ListBox->count(), PeakResidentKb());
    std::fflush(stdout);
  }

  TFormMain& window_;
  bool seen_ = false;
};

}  // namespace

void ReportFirstPaint(TFormMain& window) {
  if (qEnvironmentVariableIsEmpty(kFirstPaintReportVariable)) return;
  window.ListBox->viewport()->installEventFilter(new FirstPaintWatch(window));
}

}  // namespace folkroll
