#include "ThemeLists.h"

#include "Corvane/differences/AsyncThemeDifferenceFinder.h"
#include "Corvane/module/TextError.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace corvane;
using namespace corvane::test;
using namespace std::chrono_literals;

namespace {

// A remote side that answers with a fixed result once the test lets it, as a repository behind a
// slow or silent server would. Records the thread it ran on.
class GatedRemoteThemes final : public FetchesRemoteThemes {
public:
    explicit GatedRemoteThemes(Result<QList<RemoteTheme>, RemoteThemeFetchingError> result, bool open = true)
        : m_result(std::move(result))
    {
        if (open)
            gate.release(1000);
    }
    Result<QList<RemoteTheme>, RemoteThemeFetchingError> fetchRemoteThemes() override
    {
        thread = QThread::currentThread();
        started.release();
        gate.acquire();
        return m_result;
    }

    QSemaphore gate;
    QSemaphore started;
    std::atomic<QThread*> thread = nullptr;

private:
    Result<QList<RemoteTheme>, RemoteThemeFetchingError> m_result;
};

class InstalledThemes final : public FetchesLocalThemes {
public:
    explicit InstalledThemes(QStringList compact) : m_compact(std::move(compact)) {}
    Result<QList<LocalTheme>, LocalThemeFetchingError> fetchLocalThemes() override { return localThemes(m_compact); }

private:
    QStringList m_compact;
};

struct Answer {
    int calls = 0;
    bool onMainThread = false;
    std::optional<ThemeDifferencesResult> result;
};

std::function<void(ThemeDifferencesResult)> recordInto(std::shared_ptr<Answer> answer)
{
    return [answer](ThemeDifferencesResult result) {
        ++answer->calls;
        answer->onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        answer->result = std::move(result);
    };
}

const RemoteThemeFetchingError unreachable(RemoteThemeFetchingError::RepositoryError{GitError(-1, 12, "unreachable")});

std::shared_ptr<AsyncThemeDifferenceFinder> makeFinder(std::shared_ptr<GatedRemoteThemes> remote,
                                                       QStringList installed = {},
                                                       std::chrono::milliseconds limit = 10s,
                                                       QUrl remoteURL = QUrl("file:///srv/themes.git"))
{
    return std::make_shared<AsyncThemeDifferenceFinder>(
        std::make_shared<FindThemeDifferences>(QUrl::fromLocalFile(installedDirectory), std::move(remote),
                                               std::make_shared<InstalledThemes>(std::move(installed))),
        std::move(remoteURL), limit);
}

} // namespace

class AsyncThemeDifferenceFinderTest : public QObject {
    Q_OBJECT

private slots:
    void answersOnTheMainThreadAfterReturning_data()
    {
        QTest::addColumn<bool>("remoteFails");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("expected"); // the differences, or the failure's text

        QTest::newRow("differences") << false << QStringList{}
                                     << QStringList{"new Solar dark 2.0.0 () R/s.theme.json -> I/s.theme.json"};
        QTest::newRow("no differences") << false << QStringList{"s.theme.json|Solar|dark|2.0.0"} << QStringList{};
        QTest::newRow("failure")
            << true << QStringList{}
            << QStringList{"Computing theme differences failed: Remote theme fetching error: Repository error: unreachable"};
    }

    void answersOnTheMainThreadAfterReturning()
    {
        QFETCH(bool, remoteFails);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, expected);

        auto remote = std::make_shared<GatedRemoteThemes>(
            remoteFails ? Result<QList<RemoteTheme>, RemoteThemeFetchingError>(std::unexpected(unreachable))
                        : remoteThemes({"s.theme.json|Solar|dark|2.0.0"}));
        auto answer = std::make_shared<Answer>();
        makeFinder(remote, installed, 300ms)->findDifferences(recordInto(answer));
        // Even a comparison that is over before the call returns answers only later.
        QVERIFY(remote->started.tryAcquire(1, 5000));
        QThread::msleep(20);
        QCOMPARE(answer->calls, 0);

        QTRY_COMPARE(answer->calls, 1);
        QVERIFY(answer->onMainThread);
        QVERIFY(remote->thread != QCoreApplication::instance()->thread());
        QCOMPARE(bool(*answer->result), !remoteFails);
        if (*answer->result)
            QCOMPARE(describe(**answer->result), expected);
        else
            QCOMPARE(QStringList{answer->result->error().errorDescription()}, expected);
        // An answer in time cancels the limit: no second call with a time-out.
        QTest::qWait(400);
        QCOMPARE(answer->calls, 1);
        QCOMPARE(bool(*answer->result), !remoteFails);
    }

    void keepsTheComparisonAliveWhenDropped()
    {
        auto remote = std::make_shared<GatedRemoteThemes>(remoteThemes({"s.theme.json|Solar|dark|2.0.0"}), false);
        std::weak_ptr<GatedRemoteThemes> remoteAlive = remote;
        auto answer = std::make_shared<Answer>();
        makeFinder(std::move(remote))->findDifferences(recordInto(answer)); // the only reference, dropped at once
        QVERIFY(!remoteAlive.expired());
        remoteAlive.lock()->gate.release();

        QTRY_COMPARE(answer->calls, 1);
        QVERIFY(answer->onMainThread);
        QVERIFY(*answer->result);
        QCOMPARE(answer->result->value().size(), 1);
        // Once answered, nothing holds the comparison any more.
        QTRY_VERIFY(remoteAlive.expired());
    }

    void answersWhenCalledOffTheMainThread()
    {
        auto finder = makeFinder(std::make_shared<GatedRemoteThemes>(remoteThemes({"s.theme.json|Solar|dark|2.0.0"})));
        auto answer = std::make_shared<Answer>();
        std::unique_ptr<QThread> caller(QThread::create([&] { finder->findDifferences(recordInto(answer)); }));
        caller->start();
        QVERIFY(caller->wait(5000));
        QTRY_COMPARE(answer->calls, 1);
        QVERIFY(answer->onMainThread);
    }

    void timesOutWhenTheRepositoryStaysSilent_data()
    {
        QTest::addColumn<QUrl>("remoteURL");
        QTest::addColumn<QString>("shownURL");
        QTest::newRow("plain URL") << QUrl("git://127.0.0.1:9418/themes.git") << "git://127.0.0.1:9418/themes.git";
        QTest::newRow("credentials are not shown")
            << QUrl("https://curator:s3cret@themes.example.org/themes.git") << "https://themes.example.org/themes.git";
    }

    void timesOutWhenTheRepositoryStaysSilent()
    {
        QFETCH(QUrl, remoteURL);
        QFETCH(QString, shownURL);

        auto remote = std::make_shared<GatedRemoteThemes>(remoteThemes({"s.theme.json|Solar|dark|2.0.0"}), false);
        auto finder = makeFinder(remote, {}, 150ms, remoteURL);
        auto answer = std::make_shared<Answer>();
        finder->findDifferences(recordInto(answer));
        QVERIFY(remote->started.tryAcquire(1, 5000));

        QTRY_COMPARE(answer->calls, 1);
        QVERIFY(answer->onMainThread);
        QVERIFY(!*answer->result);
        const ThemeDifferencesError& error = answer->result->error();
        const auto* remoteCase = std::get_if<ThemeDifferencesError::RemoteFetchingFailed>(&error.reason());
        QVERIFY(remoteCase);
        QVERIFY(std::holds_alternative<RemoteThemeFetchingError::RepositoryError>(remoteCase->error.reason()));
        QCOMPARE(error.errorDescription(),
                 "Computing theme differences failed: Remote theme fetching error: Repository error: The theme "
                 "repository " + shownURL + " did not answer within 0.15 seconds.");

        // The late result is dropped: the completion has run once and stays run once.
        std::weak_ptr<GatedRemoteThemes> remoteAlive = remote;
        finder.reset();
        remote->gate.release();
        remote.reset();
        QTRY_VERIFY(remoteAlive.expired());
        QTest::qWait(50);
        QCOMPARE(answer->calls, 1);
        QVERIFY(!*answer->result);
    }
};

QTEST_GUILESS_MAIN(AsyncThemeDifferenceFinderTest)
#include "AsyncThemeDifferenceFinderTest.moc"
