// The peak memory of `qarnet-cli import` for an exchange file holding one
// value of the largest size the import takes (16 MiB), against a file of the
// same expert with a short value: each import runs in a fresh process on a
// fresh copy of the delivered database, its peak resident size taken from
// the kernel (wait4). Cases:
//   small     the expert with a one-letter summary (the baseline)
//   ascii     the summary (ZJZJ0201) 16 MiB of ASCII letters
//   chinese   the summary 16 MiB of Chinese text (three bytes a character)
//   basic     a field of the basic table (A01F06) 16 MiB of ASCII letters
//   both      two values of 16 MiB in one file: the basic field and the summary
//   family    four family members, each named by 16 MiB of ASCII (a text the
//             import matches records by)
// Usage: bench-import-memory [--rounds R] [--cli PATH]
// Prints per case the median peak in MB, the peak above the baseline, and
// that as a multiple of the value's bytes; and the median time.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <malloc.h>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_data.h"
#include "exchange/exchange_tables.h"
#include "exchange/exchange_writer.h"

using namespace qarnet;

namespace {

constexpr qint64 kValueBytes = 16 * 1024 * 1024;

QByteArray asciiValue()
{
    QByteArray value(kValueBytes, 'a');
    for (qint64 i = 0; i < value.size(); ++i)
        value[i] = char('a' + i % 26);
    return value;
}

QByteArray chineseValue()
{
    const QByteArray characters = QStringLiteral("专家信息交换文件导入").toUtf8();  // three bytes each
    QByteArray value;
    value.reserve(kValueBytes);
    while (value.size() + 3 <= kValueBytes)
        value += characters.mid(value.size() / 3 % 10 * 3, 3);
    while (value.size() < kValueBytes)
        value += 'x';
    return value;
}

// One record of `table` with `big` (already UTF-8 without markup) as the
// value of `bigColumn` and short values elsewhere.
QByteArray tableXml(const ExchangeTable& table, const QString& bigColumn, const QByteArray& big)
{
    QByteArray xml = "<table tablename=\"" + table.name.toUtf8() + "\">\r\n<record>\r\n";
    for (const QString& column : table.columns) {
        QByteArray value = column == bigColumn ? big : escapedAttribute(column == table.columns.first() ? QStringLiteral("7")
                                                                         : column == QLatin1String("A0101") ? QStringLiteral("张三")
                                                                                                            : QStringLiteral("值"));
        xml += "<field fieldname=\"" + column.toUtf8() + "\" fieldvalue=\"" + value + "\"/>\r\n";
    }
    return xml + "</record>\r\n</table>\r\n";
}

// The expert 张三 with `basicValue` as hobbies (A01F06), `summaryValue` as
// summary and a family member named by each of `familyNames`.
QByteArray exchangeFile(const QByteArray& basicValue, const QByteArray& summaryValue,
                        const QList<QByteArray>& familyNames = {})
{
    const ExchangeTable& basic = exchangeTables().first();
    const ExchangeTable* summary = exchangeTableNamed(QStringLiteral("ZJZJ02"));
    const ExchangeTable* family = exchangeTableNamed(QStringLiteral("ZJA36"));
    QByteArray xml = "<totalinfo version=\"1.0\">\r\n<info>\r\n" + tableXml(basic, QStringLiteral("A01F06"), basicValue)
        + tableXml(*summary, QStringLiteral("ZJZJ0201"), summaryValue);
    for (const QByteArray& name : familyNames)
        xml += tableXml(*family, QStringLiteral("A3601"), name);
    return xml + "</info>\r\n</totalinfo>\r\n";
}

struct Run {
    long peakKb = 0;
    double ms = 0;
    bool ok = false;
};

Run importInChild(const QString& cli, const QString& home, const QString& file)
{
    const QByteArray cliPath = QFile::encodeName(cli);
    const QByteArray homePath = QFile::encodeName(home);
    const QByteArray filePath = QFile::encodeName(file);
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Its messages say only what the exit code says.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        const char* argv[] = {cliPath.constData(), "--home", homePath.constData(), "import", filePath.constData(), nullptr};
        ::execv(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    Run run;
    int status = 0;
    rusage usage{};
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
        run.ms = double(timer.elapsed());
        run.peakKb = usage.ru_maxrss;
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return run;
}

// The resident size of this process now, in MB.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

template <typename T>
T median(QList<T> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int rounds = 3;
    QString cli = QStringLiteral(QARNET_CLI);
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = std::max(1, args.at(++i).toInt());
        else if (args.at(i) == QLatin1String("--cli") && i + 1 < args.size())
            cli = args.at(++i);
    }
    QTemporaryDir dir;
    // The files are written first and their bytes let go: a child made by
    // fork starts with the resident size of this process, which must stay
    // below what the import itself needs.
    struct Case {
        const char* name;
        qint64 valueBytes;
    };
    const QList<Case> cases{{"small", 1}, {"ascii", kValueBytes}, {"chinese", kValueBytes}, {"basic", kValueBytes},
                            {"both", kValueBytes}, {"family", kValueBytes}};
    auto fileOf = [&dir](const Case& c) { return dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".xml")); };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const QByteArray ascii = asciiValue();
        const QByteArray chinese = chineseValue();
        const QByteArray file = i == 0 ? exchangeFile("x", "x")
            : i == 1                  ? exchangeFile("x", ascii)
            : i == 2                  ? exchangeFile("x", chinese)
            : i == 3                  ? exchangeFile(ascii, "x")
            : i == 4                  ? exchangeFile(ascii, chinese)
                                      : exchangeFile("x", "x", {ascii, ascii.chopped(1) + "1", ascii.chopped(1) + "2",
                                                                ascii.chopped(1) + "3"});
        QFile out(fileOf(cases.at(i)));
        if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
            return 1;
    }
    malloc_trim(0);  // what the C library keeps of the freed files goes back
    std::printf("qarnet-cli import of one value of %lld bytes (medians of %d rounds)\n",
                static_cast<long long>(kValueBytes), rounds);
    std::printf("(this process, which forks each import: %.1f MB resident)\n", residentMb());
    std::printf("%-8s %9s %9s %9s %9s\n", "case", "peak MB", "above MB", "x value", "ms");
    double baseline = 0;
    for (const Case& c : cases) {
        const QString file = fileOf(c);
        QList<long> peaks;
        QList<double> times;
        for (int round = 0; round < rounds; ++round) {
            const QString home = dir.filePath(QStringLiteral("home"));
            QDir(home).removeRecursively();
            if (!bench::makeHomeFolder(home))
                return 1;
            const Run run = importInChild(cli, home, file);
            if (!run.ok) {
                std::fprintf(stderr, "the import of %s failed\n", c.name);
                return 1;
            }
            peaks << run.peakKb;
            times << run.ms;
        }
        const double peak = median(peaks) / 1024.0;
        if (baseline == 0)
            baseline = peak;
        std::printf("%-8s %9.1f %9.1f %9.2f %9.0f\n", c.name, peak, peak - baseline,
                    c.valueBytes > 1 ? (peak - baseline) * 1024 * 1024 / double(c.valueBytes) : 0.0, median(times));
        std::fflush(stdout);
    }
    return 0;
}
