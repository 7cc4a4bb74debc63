// Print jobs that print nowhere, for the tests: they hand over and finish, or fail, on the same
// signals as the jobs on the system's printers, from the event loop.
#pragma once

#include "abstract_print_job.h"
#include "pdf_document.h"

#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QPointer>
#include <QTimer>

#include <optional>
#include <utility>

namespace kokoro::testing {

// How a job goes once started: whether the printer takes the document, then how it ends.
struct PrintCourse {
    bool handsOver = true;
    platform::PrintOutcome outcome;
};

// A job that goes the course it was given, one step a turn of the event loop, or, given none,
// waits for the test to step it through handOver() and finish().
class FakePrintJob : public platform::AbstractPrintJob {
public:
    FakePrintJob(platform::Document document, std::optional<PrintCourse> course, QObject* parent)
        : AbstractPrintJob(parent), document_(std::move(document)), course_(std::move(course)) {}

    void start() override {
        started_ = true;
        if (!course_) {
            return;
        }
        QTimer::singleShot(0, this, [this] {
            if (!course_->handsOver) {
                finish(course_->outcome);
                return;
            }
            handOver();
            QTimer::singleShot(0, this, [this] { finish(course_->outcome); });
        });
    }

    // The printer takes the document: it is drawn now, as a printer on A4 would draw it.
    void handOver() {
        printed_ =
            platform::onePagePdf(document_, QPageSize(QPageSize::A4), QMarginsF(10, 10, 10, 10));
        emit handedOver();
    }
    void finish(const platform::PrintOutcome& outcome) { emit finished(outcome); }

    bool started() const { return started_; }
    // The page that the printer got; none before it was handed over, or when the document
    // could no longer be drawn (its window had gone).
    const std::optional<QByteArray>& printed() const { return printed_; }

private:
    platform::Document document_;
    std::optional<PrintCourse> course_;
    bool started_ = false;
    std::optional<QByteArray> printed_;
};

// Makes fake jobs that go one course, each printed, unless told otherwise; a test that steps
// its jobs itself gives no course.
inline platform::PrintJobMaker
fakePrintJobs(const std::optional<PrintCourse>& course = PrintCourse{}) {
    return [course](platform::Document document, QObject* parent) {
        return new FakePrintJob(std::move(document), course, parent);
    };
}

// The fake jobs that a window has made, kept for the test to look at and to step. It must
// outlive the windows that print through it.
class FakePrinter {
public:
    explicit FakePrinter(std::optional<PrintCourse> course = PrintCourse{})
        : course_(std::move(course)) {}

    void setCourse(std::optional<PrintCourse> course) { course_ = std::move(course); }

    platform::PrintJobMaker jobs() {
        return [this](platform::Document document, QObject* parent) {
            auto* job = new FakePrintJob(std::move(document), course_, parent);
            made_ << job;
            return job;
        };
    }

    // The jobs made, oldest first; one whose print has ended and gone is null.
    const QList<QPointer<FakePrintJob>>& made() const { return made_; }
    FakePrintJob* last() const { return made_.isEmpty() ? nullptr : made_.constLast().data(); }

private:
    std::optional<PrintCourse> course_;
    QList<QPointer<FakePrintJob>> made_;
};

} // namespace kokoro::testing
