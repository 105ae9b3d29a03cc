#pragma once
// A desktop printer that records every job: the calls in order, the fonts set and the
// texts printed page by page. It can be told to answer an error number at a given call
// (kPrinterCancelled at showPrintDialog is the operator's Cancel). Install it with
// platform::setDesktopPrinter(&fake) and put back the real one (nullptr) in TearDown.
#include "platform/PrinterJob.h"

#include <QHash>
#include <QRegularExpression>
#include <memory>
#include <vector>

class FakeDesktopPrinter : public platform::DesktopPrinter {
public:
    struct Page {
        QStringList prints; // each text handed to print(), as given
        QList<QFont> fonts; // the font in force at each of those prints
        // The printed lines: line breaks inside a text start new lines, and each print
        // ends its own line, so "a\r\n" gives "a" and an empty line.
        QStringList lines() const {
            static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
            QStringList out;
            for (const QString& text : prints)
                out << text.split(lineBreak);
            return out;
        }
    };
    struct Job {
        // "font", "showPrintDialog", "setFont <family> <size>", "print", "newPage",
        // "endDoc", each as it was called; a call answered with an error ends in " -> N".
        QStringList calls;
        QList<QFont> fontsSet;
        QList<Page> pages{Page()};
        bool ended = false;
    };

    FakeDesktopPrinter() { defaultFont = QFont(platform::kFixedPitchFamily, 10); }

    // The occurrence-th call named call ("showPrintDialog", "print", "newPage",
    // "endDoc") of every following job answers error.
    void failAt(const QString& call, int error, int occurrence = 1) {
        m_failures.push_back({call, error, occurrence});
    }
    void cancelDialog() { failAt(QStringLiteral("showPrintDialog"), platform::kPrinterCancelled); }
    void clearFailures() { m_failures.clear(); }

    const std::vector<std::shared_ptr<Job>>& jobs() const { return m_jobs; }
    const Job& lastJob() const { return *m_jobs.back(); }

    // The font a new job starts with.
    QFont defaultFont;

    std::unique_ptr<platform::PrinterJob> newJob() override {
        m_jobs.push_back(std::make_shared<Job>());
        return std::make_unique<FakeJob>(m_jobs.back(), defaultFont, m_failures);
    }

private:
    struct Failure {
        QString call;
        int error;
        int occurrence;
    };

    class FakeJob : public platform::PrinterJob {
    public:
        FakeJob(std::shared_ptr<Job> record, const QFont& font, std::vector<Failure> failures)
            : m_record(std::move(record)), m_font(font), m_failures(std::move(failures)) {}

        int showPrintDialog() override { return answer(QStringLiteral("showPrintDialog")); }
        QFont font() const override {
            m_record->calls << QStringLiteral("font");
            return m_font;
        }
        void setFont(const QFont& font) override {
            m_font = font;
            m_record->fontsSet << font;
            m_record->calls << QStringLiteral("setFont %1 %2").arg(font.family()).arg(font.pointSizeF());
        }
        int print(const QString& text) override {
            const int error = answer(QStringLiteral("print"));
            if (error == 0) {
                m_record->pages.last().prints << text;
                m_record->pages.last().fonts << m_font;
            }
            return error;
        }
        int newPage() override {
            const int error = answer(QStringLiteral("newPage"));
            if (error == 0) m_record->pages << Page();
            return error;
        }
        int endDoc() override {
            const int error = answer(QStringLiteral("endDoc"));
            m_record->ended = error == 0;
            return error;
        }

    private:
        int answer(const QString& call) {
            const int count = ++m_counts[call];
            for (const Failure& f : m_failures)
                if (f.call == call && f.occurrence == count) {
                    m_record->calls << QStringLiteral("%1 -> %2").arg(call).arg(f.error);
                    return f.error;
                }
            m_record->calls << call;
            return 0;
        }

        std::shared_ptr<Job> m_record;
        QFont m_font;
        std::vector<Failure> m_failures;
        QHash<QString, int> m_counts;
    };

    std::vector<Failure> m_failures;
    std::vector<std::shared_ptr<Job>> m_jobs;
};
