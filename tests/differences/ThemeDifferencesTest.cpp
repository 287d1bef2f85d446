// SPDX-License-Identifier: MIT
#include "Corvane/differences/AsyncThemeDifferenceFinder.h"
#include "Corvane/module/TextError.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <thread>

using namespace corvane;
using namespace std::chrono_literals;

namespace {

const QString remoteDir = "/R", installedDir = "/I"; // where the two sides pretend to lie
const QString composed = QString::fromUtf8("Caf\u00e9 Cr\u00e8me"), decomposed = QString::fromUtf8("Cafe\u0301 Cre\u0300me");

// Themes written as "file|name|style|version[|author,author]", stored in the given directory.
template <typename T> QList<T> themes(const QString& directory, const QStringList& compact)
{
    QList<T> list;
    for (const QString& theme : compact) {
        const QStringList f = theme.split(u'|');
        list.append(T{StoredTheme{directory + u'/' + f[0],
                                  Theme{Theme::Identifier(f[1], f[2] == u"dark" ? Theme::Style::dark : Theme::Style::light),
                                        f.size() > 4 ? f[4].split(u',') : QStringList{}, *Version::fromString(f[3])}}});
    }
    return list;
}

// "new Solar dark 1.0.0 (Ann) /R/s -> /I/s", "update Solar dark 1.0.0 -> 2.0.0 () /R/s -> /I/mine"
QStringList describe(const QList<ThemeDifference>& differences)
{
    QStringList lines;
    for (const ThemeDifference& difference : differences) {
        const auto* n = std::get_if<NewTheme>(&difference);
        const auto* u = std::get_if<UpdatedTheme>(&difference);
        const CopyCommand& c = n ? n->copyCommand : u->copyCommand;
        lines << QString("%1 %2 %3 %4 (%5) %6 -> %7")
                     .arg(n ? "new" : "update", n ? n->name : u->identifier.name(),
                          (n ? n->style : u->identifier.style()) == Theme::Style::dark ? "dark" : "light",
                          n ? n->version.toString() : u->versionChange.from.toString() + " -> " + u->versionChange.to.toString(),
                          (n ? n->authors : u->authors).join(", "), c.sourcePath, c.destinationPath);
    }
    return lines;
}

// Both sides at once; the remote side answers only when the test lets it.
struct Sides final : FetchesRemoteThemes, FetchesLocalThemes {
    Sides(bool remoteFails, bool localFails) : remoteFails(remoteFails), localFails(localFails) {}
    const bool remoteFails, localFails;
    QSemaphore gate;
    int localCalls = 0; // read once the answer has come

    Result<QList<RemoteTheme>, RemoteThemeFetchingError> fetchRemoteThemes() override
    {
        gate.tryAcquire(1, 10000); // a comparison run within the call is let go, to be caught
        if (remoteFails)
            return std::unexpected(RemoteThemeFetchingError::RepositoryError{GitError(-1, 12, "unreachable")});
        return themes<RemoteTheme>(remoteDir, {"s.json|Solar|dark|2.0.0"});
    }
    Result<QList<LocalTheme>, LocalThemeFetchingError> fetchLocalThemes() override
    {
        ++localCalls;
        if (localFails)
            return std::unexpected(LocalThemeFetchingError::FileError{TextError{"a file stands there"}});
        return QList<LocalTheme>{};
    }
};

// Asks an async finder over the sides and drops it at once. Every answer is noted as text, marked when it comes
// off the main thread.
std::shared_ptr<QStringList> ask(std::shared_ptr<Sides> sides, std::chrono::milliseconds limit, QUrl remoteURL = {})
{
    auto answers = std::make_shared<QStringList>();
    AsyncThemeDifferenceFinder(std::make_shared<FindThemeDifferences>(QUrl::fromLocalFile(installedDir), sides, sides),
                               remoteURL, limit)
        .findDifferences([answers](ThemeDifferencesResult result) {
            *answers << (QThread::currentThread() == QCoreApplication::instance()->thread() ? "" : "off the main thread: ")
                            + (result ? describe(*result).join('\n') : result.error().errorDescription());
        });
    return answers;
}

} // namespace

class ThemeDifferencesTest : public QObject {
    Q_OBJECT

private slots:
    void comparesThemeLists_data()
    {
        QTest::addColumn<QStringList>("remote");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("expected");
        const auto row = [](const char* name, QStringList remote, QStringList installed, QStringList expected) {
            QTest::newRow(name) << remote << installed << expected;
        };
        const QString odd = QString::fromUtf8("\u00e9 [x];a%41%2F+&@$");
        row("new in remote order, named after the remote file; other style or same-named file no match",
            {"b|Aurora|light|1.0.0|Ann", "a|Solar|dark|2.1.0|Bo,Cy"}, {"a|Solar|light|0.1.0", "b|Lunar|light|0.1.0"},
            {"new Aurora light 1.0.0 (Ann) /R/b -> /I/b", "new Solar dark 2.1.0 (Bo, Cy) /R/a -> /I/a"});
        row("letter case differs: another theme", {"s|Solar|dark|2.0.0"}, {"s|solar|dark|1.0.0"},
            {"new Solar dark 2.0.0 () /R/s -> /I/s"});
        row("composition differs: an update of the installed name, with the remote authors",
            {"c|" + composed + "|light|2.0.0|New,Two"}, {"mine|" + decomposed + "|light|1.0.0|Old"},
            {"update " + decomposed + " light 1.0.0 -> 2.0.0 (New, Two) /R/c -> /I/mine"});
        row("only a version older by number is updated", {"a|A|dark|1.2.0", "b|B|dark|1.2.0", "c|C|dark|1.10.0"},
            {"a|A|dark|1.2.0", "b|B|dark|1.3.0", "c|C|dark|1.2.0"}, {"update C dark 1.2.0 -> 1.10.0 () /R/c -> /I/c"});
        row("the first installed namesake decides, however composed", {"s|Solar|dark|2.0.0", "c|" + composed + "|dark|2.0.0"},
            {"1|Solar|dark|1.0.0", "2|Solar|dark|3.0.0", "3|" + decomposed + "|dark|3.0.0", "4|" + composed + "|dark|1.0.0"},
            {"update Solar dark 1.0.0 -> 2.0.0 () /R/s -> /I/1"});
        row("new before updates, each in remote order, duplicates included",
            {"s1|Solar|dark|2.0.0", "l1|Lunar|dark|1.0.0", "s2|Solar|dark|3.0.0", "l2|Lunar|dark|1.1.0"}, {"m|Solar|dark|1.0.0"},
            {"new Lunar dark 1.0.0 () /R/l1 -> /I/l1", "new Lunar dark 1.1.0 () /R/l2 -> /I/l2",
             "update Solar dark 1.0.0 -> 2.0.0 () /R/s1 -> /I/m", "update Solar dark 1.0.0 -> 3.0.0 () /R/s2 -> /I/m"});
        row("canonical equivalents are one name: the Ångström sign, Hangul jamo and their syllable",
            {"a|\u212bngstr\u00f6m|dark|2.0.0", "h|\u1100\u1161|dark|2.0.0"}, {"1|A\u030angstro\u0308m|dark|1.0.0", "2|\uac00|dark|1.0.0"},
            {"update A\u030angstro\u0308m dark 1.0.0 -> 2.0.0 () /R/a -> /I/1", "update \uac00 dark 1.0.0 -> 2.0.0 () /R/h -> /I/2"});
        row("file names with URL characters are kept, the empty name is a name", {"50% #2 ?||light|1.0.0", odd + "||dark|2.0.0"},
            {"e||dark|1.0.0"},
            {"new  light 1.0.0 () /R/50% #2 ? -> /I/50% #2 ?", "update  dark 1.0.0 -> 2.0.0 () /R/" + odd + " -> /I/e"});
    }

    void comparesThemeLists()
    {
        QFETCH(QStringList, remote);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, expected);
        for (const QString& directory : {installedDir, installedDir + u'/'}) {
            const FindThemeDifferences finder(QUrl::fromLocalFile(directory), nullptr, nullptr);
            QCOMPARE(describe(finder.differences(themes<RemoteTheme>(remoteDir, remote),
                                                 themes<LocalTheme>(installedDir, installed))), expected);
        }
    }

    void answersOnTheMainThreadAfterReturning_data()
    {
        QTest::addColumn<bool>("remoteFails");
        QTest::addColumn<bool>("localFails");
        QTest::addColumn<bool>("fromOtherThread");
        QTest::addColumn<int>("localCalls");
        QTest::addColumn<QString>("expected");
        const QString solar = "new Solar dark 2.0.0 () /R/s.json -> /I/s.json";
        QTest::newRow("differences") << false << false << false << 1 << solar;
        QTest::newRow("asked off the main thread") << false << false << true << 1 << solar;
        QTest::newRow("remote fails: installed side never read") << true << true << false << 0
            << "Computing theme differences failed: Remote theme fetching error: Repository error: unreachable";
        QTest::newRow("installed side fails") << false << true << false << 1
            << "Computing theme differences failed: Local theme fetching error: File error: a file stands there";
    }

    void answersOnTheMainThreadAfterReturning()
    {
        QFETCH(bool, remoteFails);
        QFETCH(bool, localFails);
        QFETCH(bool, fromOtherThread);
        QFETCH(int, localCalls);
        QFETCH(QString, expected);
        const auto sides = std::make_shared<Sides>(remoteFails, localFails);
        std::shared_ptr<QStringList> answers;
        if (fromOtherThread)
            std::thread([&] { answers = ask(sides, 300ms); }).join();
        else
            answers = ask(sides, 300ms); // the finder is dropped at once, its comparison still running
        sides->gate.release();
        QVERIFY(answers->isEmpty());
        QTRY_COMPARE(*answers, QStringList{expected});
        QCOMPARE(sides->localCalls, localCalls);
        QTest::qWait(400); // an answer in time cancels the limit
        QCOMPARE(answers->size(), 1);
    }

    void timesOutWhenTheRepositoryStaysSilent_data()
    {
        QTest::addColumn<QUrl>("remoteURL");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QUrl("git://127.0.0.1:9418/t.git") << "git://127.0.0.1:9418/t.git";
        QTest::newRow("credentials hidden") << QUrl("https://me:s3cret@example.org/t.git") << "https://example.org/t.git";
        QTest::newRow("space, per-cent and hash in a path")
            << QUrl::fromLocalFile("/srv/with space%20#/t") << "file:///srv/with%20space%2520%23/t";
    }

    void timesOutWhenTheRepositoryStaysSilent()
    {
        QFETCH(QUrl, remoteURL);
        QFETCH(QString, shown);
        auto sides = std::make_shared<Sides>(false, false);
        const std::weak_ptr<Sides> alive = sides;
        const auto answers = ask(std::move(sides), 150ms, remoteURL);
        QVERIFY(!alive.expired()); // the dropped finder's comparison holds its fetchers
        QTRY_COMPARE(*answers, QStringList{"Computing theme differences failed: Remote theme fetching error: Repository "
                                           "error: The theme repository " + shown + " did not answer within 0.15 seconds."});
        alive.lock()->gate.release(); // the late result is dropped: still one answer, and nothing held
        QTRY_VERIFY(alive.expired());
        QTest::qWait(50);
        QCOMPARE(answers->size(), 1);
    }
};

QTEST_GUILESS_MAIN(ThemeDifferencesTest)
#include "ThemeDifferencesTest.moc"
