// The issued-checks report pages, form by form, against golden texts; totals across
// pages; the page sizes.
#include "history/ReportsTestLines.h"

#include "history/Reports.h"
#include "platform/Text.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kGoldenDir = QStringLiteral(KX41_SOURCE_DIR "/tests/history/golden/");

// Pages as the golden files show them: line ends as "\n", each page closed by "«fim»"
// so that a page ending without a line end (a compact page holding only its heading)
// shows its trailing blanks.
QString render(const ReportPages& report, const QString& eol) {
    QString out;
    for (qsizetype i = 0; i < report.pages.size(); ++i) {
        QString page = report.pages[i];
        page.replace(eol, QStringLiteral("\n"));
        EXPECT_FALSE(page.contains(u'\r')) << "page " << i + 1 << " mixes line ends";
        out += QStringLiteral("=== página %1 ===\n").arg(i + 1) + page + QStringLiteral("«fim»\n");
    }
    return out;
}

struct Scenario {
    int lines;
    QList<int> lastLines; // per page
};

struct FormCase {
    const char* golden;
    ReportForm form;
    int pageSize;
    QString eol;
    QList<Scenario> scenarios;
};

QString section(int lines) {
    return QStringLiteral("### %1 linha%2\n").arg(lines).arg(lines == 1 ? "" : "s");
}

} // namespace

TEST(ReportLayout, EachFormMatchesItsGoldenPages) {
    const FormCase cases[] = {
        {"compacto-kx41.txt",
         ReportForm::CompactPrinter,
         0,
         "\n",
         {{1, {0}}, {3, {2}}, {4, {3}}, {36, {35, -1}}, {37, {35, 36}}}},
        {"normal-kx41.txt", ReportForm::NormalPrinter, 0, "\n", {{1, {0}}, {13, {12, -1}}, {14, {12, 13}}}},
        // Two checks a page on the desktop printer keep the goldens short.
        {"compacto-win.txt", ReportForm::CompactWin, 2, "\r\n", {{1, {0}}, {4, {3, -1}}, {5, {3, 4}}}},
        {"normal-win.txt", ReportForm::NormalWin, 2, "\r\n", {{1, {0}}, {2, {1, -1}}, {3, {1, 2}}}},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.golden);
        QString actual;
        for (const Scenario& s : c.scenarios) {
            const ReportPages report =
                buildReportPages(sampleLines(s.lines), c.form, checksPerPage(c.form, c.pageSize), c.eol,
                                 QStringLiteral("150324"));
            EXPECT_EQ(report.error, 0);
            EXPECT_EQ(report.lastLine, s.lastLines) << s.lines << " lines";
            actual += section(s.lines) + render(report, c.eol);
        }
        compareWithGolden(kGoldenDir + QString::fromLatin1(c.golden), actual);
    }
}

// Independent of the goldens: the page total starts again on each page, the running
// total adds the page totals, the cancelled total runs over all pages and never enters
// the others; the page count is one more than the full pages.
TEST(ReportLayout, TotalsAcrossPages) {
    struct Check {
        bool cancelled;
        qint64 cents;
    };
    QList<Check> checks;
    QStringList lines;
    for (int i = 0; i < 30; ++i) {
        const Check c{i % 7 == 3, qint64(1000 + i * 12345 + (i % 3) * 99)};
        checks << c;
        lines << historyLine(c.cancelled, QString::number(500 + i), QStringLiteral("001"),
                             platform::formatCents(c.cents, QStringLiteral("####0.00")),
                             QStringLiteral("01/02/24"), QStringLiteral("Favorecido %1").arg(i), i + 1);
    }
    const struct {
        ReportForm form;
        int perPage;
        QString totalLabel, runningLabel, cancelledLabel;
    } forms[] = {
        {ReportForm::NormalPrinter, 13, "Total da página", "Total acumulado", "Total cancelados acum"},
        {ReportForm::CompactPrinter, 36, "Total da página", "Total acumulado", "Total cancelados acum"},
        {ReportForm::CompactWin, 8, "Total da página", "Total acumulado", "Total cancelados acum"},
        {ReportForm::NormalWin, 7, "Total da página", "Total acumulado", "Total cancelados acum"},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(int(f.form));
        const ReportPages report =
            buildReportPages(lines, f.form, f.perPage, QStringLiteral("\r\n"), QStringLiteral("150324"));
        const int pages = 30 / f.perPage + 1;
        ASSERT_EQ(report.pages.size(), pages);
        qint64 running = 0, cancelled = 0;
        for (int p = 0; p < pages; ++p) {
            qint64 page = 0;
            for (int i = p * f.perPage; i < std::min(30, (p + 1) * f.perPage); ++i)
                (checks[i].cancelled ? cancelled : page) += checks[i].cents;
            running += page;
            const QString text = report.pages[p];
            EXPECT_TRUE(text.contains(
                QStringLiteral("Pag:%1/%2").arg(p + 1, 2, 10, QChar(u'0')).arg(pages, 2, 10, QChar(u'0'))));
            const bool holdsChecks = p * f.perPage < 30;
            if (!holdsChecks) {
                EXPECT_FALSE(text.contains(f.totalLabel)) << "a page with no checks has no totals";
                continue;
            }
            EXPECT_EQ(totalAfter(text, f.totalLabel), page) << "page " << p + 1;
            EXPECT_EQ(totalAfter(text, f.runningLabel), running) << "page " << p + 1;
            EXPECT_EQ(totalAfter(text, f.cancelledLabel), cancelled) << "page " << p + 1;
        }
    }
}

TEST(ReportLayout, AmountColumnThatIsNoAmountStopsTheReport) {
    QStringList lines = sampleLines(3);
    // LinhaHistorico leaves the column blank for an amount it could not read.
    lines << historyLine(false, QStringLiteral("9"), QStringLiteral("001"), QStringLiteral("dez reais"),
                         QStringLiteral("01/02/24"), QStringLiteral("X"), 99);
    const ReportPages report = buildReportPages(lines, ReportForm::NormalPrinter, 13, QStringLiteral("\n"),
                                                QStringLiteral("150324"));
    EXPECT_EQ(report.error, 13);
    EXPECT_TRUE(report.pages.isEmpty());
}

TEST(ReportLayout, ChecksPerPage) {
    const struct {
        ReportForm form;
        int pageSize;
        int expected;
    } cases[] = {
        {ReportForm::CompactPrinter, 55, 36}, {ReportForm::CompactPrinter, 2, 36},
        {ReportForm::NormalPrinter, 55, 13},  {ReportForm::CompactWin, 55, 110},
        {ReportForm::NormalWin, 55, 55},      {ReportForm::NormalWin, 20, 20},
        {ReportForm::CompactWin, 1, 2},       {ReportForm::CompactWin, 0, 110}, // hand-edited settings
        {ReportForm::NormalWin, 0, 55},       {ReportForm::NormalWin, -4, 55},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checksPerPage(c.form, c.pageSize), c.expected) << int(c.form) << " " << c.pageSize;
}
