#include "Corvane/sources/CloneLock.h"
#include "Corvane/sources/GitLibrary.h"
#include "Corvane/sources/SynchronizedRepository.h"

#include "StalledGitServer.h"
#include "ThemeFiles.h"
#include "ThemeRepositoryScene.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

#include <chrono>
#include <future>
#include <thread>

using namespace corvane;
using namespace corvane::test;
using Transport = ThemeRepositoryScene::Transport;

Q_DECLARE_METATYPE(Transport)
Q_DECLARE_METATYPE(StalledGitServer::Behaviour)

namespace {

void addTransportRows(const char* name)
{
    QTest::newRow(qPrintable(QStringLiteral("%1 over file://").arg(QLatin1StringView(name)))) << Transport::file;
    QTest::newRow(qPrintable(QStringLiteral("%1 over git://").arg(QLatin1StringView(name)))) << Transport::git;
}

QString describe(const Result<Repository, GitError>& result)
{
    return result ? QStringLiteral("succeeded") : result.error().errorDescription();
}

// The tracked files of the clone differ from its HEAD in nothing.
bool workingTreeIsClean(const QString& clone)
{
    return runGit(clone, {QStringLiteral("status"), QStringLiteral("--porcelain"), QStringLiteral("--untracked-files=no")})
        .isEmpty();
}

} // namespace

class SynchronizedRepositoryTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { GitLibrary::setNoProgressLimit(std::chrono::seconds(60)); }

    void firstSynchronizationClones_data()
    {
        QTest::addColumn<Transport>("transport");
        addTransportRows("first clone");
    }

    void firstSynchronizationClones()
    {
        QFETCH(Transport, transport);
        ThemeRepositoryScene scene(transport);
        QVERIFY(scene.isReady());

        const auto repository = SynchronizedRepository(scene.cloneUrl(), scene.remoteUrl()).synchronize();
        QVERIFY2(repository, qPrintable(describe(repository)));

        QCOMPARE(repository->directoryURL(), std::optional(QUrl::fromLocalFile(scene.clonePath())));
        QCOMPARE(repository->HEAD()->oid().description(), scene.remote().headCommit());
        QCOMPARE(readFile(QDir(scene.clonePath()).filePath(QStringLiteral("Themes/Dusk.theme.json"))),
                 readFile(QDir(scene.remote().themesDirectory()).filePath(QStringLiteral("Dusk.theme.json"))));
        // HEAD is detached at origin/master, and the clone refuses links from now on.
        QCOMPARE(runGit(scene.clonePath(), {QStringLiteral("rev-parse"), QStringLiteral("--abbrev-ref"), QStringLiteral("HEAD")}),
                 QStringLiteral("HEAD"));
        QCOMPARE(runGit(scene.clonePath(), {QStringLiteral("config"), QStringLiteral("--local"), QStringLiteral("core.symlinks")}),
                 QStringLiteral("false"));
    }

    void bringsTheCloneToOriginMaster_data()
    {
        QTest::addColumn<Transport>("transport");
        QTest::addColumn<QString>("change");

        for (const char* change : {"hand-edited files", "one commit behind", "theme removed upstream",
                                   "local branch checked out", "local commit on top"}) {
            for (Transport transport : {Transport::file, Transport::git}) {
                QTest::newRow(qPrintable(QStringLiteral("%1 over %2")
                                             .arg(QLatin1StringView(change),
                                                  transport == Transport::file ? u"file://" : u"git://")))
                    << transport << QString::fromLatin1(change);
            }
        }
    }

    void bringsTheCloneToOriginMaster()
    {
        QFETCH(Transport, transport);
        QFETCH(QString, change);
        ThemeRepositoryScene scene(transport);
        QVERIFY(scene.isReady());
        const SynchronizedRepository synchronizedRepository(scene.cloneUrl(), scene.remoteUrl());
        QVERIFY(synchronizedRepository.synchronize());
        const QString clone = scene.clonePath();
        const QString cloneThemes = QDir(clone).filePath(QStringLiteral("Themes"));

        if (change == u"hand-edited files") {
            writeFile(cloneThemes, QStringLiteral("Dusk.theme.json"), "{ broken by hand");
            QFile::remove(QDir(clone).filePath(QStringLiteral("README.md")));
        } else if (change == u"one commit behind") {
            scene.commitTheme(QStringLiteral("Dawn.theme.json"), QStringLiteral("Dawn"), QStringLiteral("1.0.0"));
            scene.commitTheme(QStringLiteral("Dusk.theme.json"), QStringLiteral("Dusk"), QStringLiteral("1.1.0"));
        } else if (change == u"theme removed upstream") {
            QFile::remove(QDir(scene.remote().themesDirectory()).filePath(QStringLiteral("Dusk.theme.json")));
            scene.remote().commitAll(QStringLiteral("Retire Dusk"));
        } else if (change == u"local branch checked out") {
            runGit(clone, {QStringLiteral("checkout"), QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("mine")});
            scene.commitTheme(QStringLiteral("Dawn.theme.json"), QStringLiteral("Dawn"), QStringLiteral("1.0.0"));
        } else if (change == u"local commit on top") {
            writeFile(cloneThemes, QStringLiteral("Mine.theme.json"), themeJson(QStringLiteral("Mine"), QStringLiteral("light"), {}, QStringLiteral("1")));
            runGit(clone, {QStringLiteral("add"), QStringLiteral("--all")});
            runGit(clone, {QStringLiteral("commit"), QStringLiteral("--quiet"), QStringLiteral("-m"), QStringLiteral("mine")});
        }

        const auto repository = synchronizedRepository.synchronize();
        QVERIFY2(repository, qPrintable(describe(repository)));
        QCOMPARE(scene.cloneRevision(), scene.remote().headCommit());
        QVERIFY(workingTreeIsClean(clone));
        const QStringList expected = QDir(scene.remote().themesDirectory()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(QDir(cloneThemes).entryList(QDir::Files, QDir::Name), expected);
        for (const QString& name : expected)
            QCOMPARE(readFile(QDir(cloneThemes).filePath(name)), readFile(QDir(scene.remote().themesDirectory()).filePath(name)));
    }

    void cloneWithoutOriginFailsUntouched()
    {
        ThemeRepositoryScene scene;
        const SynchronizedRepository synchronizedRepository(scene.cloneUrl(), scene.remoteUrl());
        QVERIFY(synchronizedRepository.synchronize());
        runGit(scene.clonePath(), {QStringLiteral("remote"), QStringLiteral("rename"), QStringLiteral("origin"), QStringLiteral("upstream")});
        scene.commitTheme(QStringLiteral("Dawn.theme.json"), QStringLiteral("Dawn"), QStringLiteral("1.0.0"));
        const QString before = scene.cloneRevision();

        const auto repository = synchronizedRepository.synchronize();
        QVERIFY(!repository);
        QCOMPARE(repository.error().code(), int(GIT_ENOTFOUND));
        QVERIFY2(repository.error().errorDescription().contains(u"origin"), qPrintable(describe(repository)));
        QCOMPARE(scene.cloneRevision(), before);
        QVERIFY(!QFile::exists(QDir(scene.clonePath()).filePath(QStringLiteral("Themes/Dawn.theme.json"))));
    }

    void remoteGoneKeepsTheClone_data()
    {
        QTest::addColumn<Transport>("transport");
        addTransportRows("remote gone");
    }

    // No offline fallback: the fetch fails, the clone keeps its commit, and once the remote is back the
    // next synchronisation works as if nothing happened.
    void remoteGoneKeepsTheClone()
    {
        QFETCH(Transport, transport);
        ThemeRepositoryScene scene(transport);
        QVERIFY(scene.isReady());
        const SynchronizedRepository synchronizedRepository(scene.cloneUrl(), scene.remoteUrl());
        QVERIFY(synchronizedRepository.synchronize());
        const QString first = scene.cloneRevision();
        const QString second = scene.commitTheme(QStringLiteral("Dawn.theme.json"), QStringLiteral("Dawn"), QStringLiteral("1.0.0"));

        scene.takeRemoteAway();
        const auto failed = synchronizedRepository.synchronize();
        QVERIFY(!failed);
        QVERIFY(!failed.error().errorDescription().isEmpty());
        QCOMPARE(scene.cloneRevision(), first);
        QVERIFY(workingTreeIsClean(scene.clonePath()));

        scene.bringRemoteBack();
        const auto repository = synchronizedRepository.synchronize();
        QVERIFY2(repository, qPrintable(describe(repository)));
        QCOMPARE(scene.cloneRevision(), second);
    }

    void cloneDirectoryWithoutRepository_data()
    {
        QTest::addColumn<bool>("holdsAFile");
        QTest::newRow("empty directory: cloned into") << false;
        QTest::newRow("directory with a file: the clone's error") << true;
    }

    void cloneDirectoryWithoutRepository()
    {
        QFETCH(bool, holdsAFile);
        ThemeRepositoryScene scene;
        QDir().mkpath(scene.clonePath());
        if (holdsAFile)
            writeFile(scene.clonePath(), QStringLiteral("notes.txt"), "mine\n");

        const auto repository = SynchronizedRepository(scene.cloneUrl(), scene.remoteUrl()).synchronize();
        QCOMPARE(repository.has_value(), !holdsAFile);
        if (holdsAFile) {
            QCOMPARE(repository.error().code(), int(GIT_EEXISTS));
            QCOMPARE(readFile(QDir(scene.clonePath()).filePath(QStringLiteral("notes.txt"))), QByteArray("mine\n"));
        } else {
            QCOMPARE(scene.cloneRevision(), scene.remote().headCommit());
        }
    }

    void unreachableRemotes_data()
    {
        QTest::addColumn<QUrl>("remote");
        QTest::addColumn<QString>("hidden"); // must not appear in the description

        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 closedPort = probe.serverPort();
        probe.close();

        QTest::newRow("missing local repository") << QUrl::fromLocalFile("/nonexistent/themes") << QString();
        QTest::newRow("git:// port without a server")
            << QUrl(QStringLiteral("git://127.0.0.1:%1/themes").arg(closedPort)) << QString();
        QTest::newRow("git:// with a password")
            << QUrl(QStringLiteral("git://anna:s3cret-word@127.0.0.1:%1/themes").arg(closedPort)) << "s3cret-word";
        QTest::newRow("https:// with a password")
            << QUrl(QStringLiteral("https://anna:s3cret-word@127.0.0.1:%1/themes.git").arg(closedPort)) << "s3cret-word";
        QTest::newRow("http:// with a password")
            << QUrl(QStringLiteral("http://anna:s3cret-word@127.0.0.1:%1/themes.git").arg(closedPort)) << "s3cret-word";
        QTest::newRow("file:// with a password")
            << QUrl(QStringLiteral("file://anna:s3cret-word@localhost/nonexistent/themes")) << "s3cret-word";
        QTest::newRow("unknown scheme with a password")
            << QUrl(QStringLiteral("gopher://anna:s3cret-word@127.0.0.1/themes")) << "s3cret-word";
    }

    void unreachableRemotes()
    {
        QFETCH(QUrl, remote);
        QFETCH(QString, hidden);
        QTemporaryDir root;
        const QUrl clone = QUrl::fromLocalFile(root.filePath(QStringLiteral("clone")));

        const auto repository = SynchronizedRepository(clone, remote).synchronize();
        QVERIFY(!repository);
        const QString description = repository.error().errorDescription();
        QVERIFY(!description.isEmpty());
        if (!hidden.isEmpty())
            QVERIFY2(!description.contains(hidden), qPrintable(description));
        // A failed first clone leaves nothing that would pass for a clone next time.
        const auto isClone = Repository::isValid(clone);
        QVERIFY(isClone && !*isClone);
    }

    // A fetch with a password in the configured URL of origin: the text never shows it.
    void fetchFailureHidesThePasswordOfOrigin()
    {
        ThemeRepositoryScene scene;
        const SynchronizedRepository synchronizedRepository(scene.cloneUrl(), scene.remoteUrl());
        QVERIFY(synchronizedRepository.synchronize());
        StalledGitServer server(StalledGitServer::Behaviour::silent);
        QVERIFY(server.isListening());
        const QUrl withPassword = server.url(QStringLiteral("anna:s3cret-word"));
        runGit(scene.clonePath(), {QStringLiteral("remote"), QStringLiteral("set-url"), QStringLiteral("origin"),
                                   withPassword.toString()});
        GitLibrary::setNoProgressLimit(std::chrono::milliseconds(500));

        const auto repository = synchronizedRepository.synchronize();
        QVERIFY(!repository);
        QCOMPARE(repository.error().errorDescription(),
                 QStringLiteral("The transfer from %1 made no progress for 0.5 seconds.").arg(server.url().toString()));
    }

    void abortsTransfersWithoutProgress_data()
    {
        QTest::addColumn<StalledGitServer::Behaviour>("behaviour");
        QTest::addColumn<bool>("cloneFirst");

        QTest::newRow("silent server, first clone") << StalledGitServer::Behaviour::silent << false;
        QTest::newRow("silent server, fetch") << StalledGitServer::Behaviour::silent << true;
        QTest::newRow("server repeating one message, first clone") << StalledGitServer::Behaviour::chatty << false;
    }

    void abortsTransfersWithoutProgress()
    {
        QFETCH(StalledGitServer::Behaviour, behaviour);
        QFETCH(bool, cloneFirst);
        ThemeRepositoryScene scene;
        StalledGitServer server(behaviour);
        QVERIFY(server.isListening());
        if (cloneFirst) {
            QVERIFY(SynchronizedRepository(scene.cloneUrl(), scene.remoteUrl()).synchronize());
            runGit(scene.clonePath(), {QStringLiteral("remote"), QStringLiteral("set-url"), QStringLiteral("origin"),
                                       server.url().toString()});
        }
        GitLibrary::setNoProgressLimit(std::chrono::seconds(1));

        const auto repository = SynchronizedRepository(scene.cloneUrl(), server.url()).synchronize();
        QVERIFY(!repository);
        QCOMPARE(repository.error().errorDescription(),
                 QStringLiteral("The transfer from %1 made no progress for 1 seconds.").arg(server.url().toString()));
        if (cloneFirst)
            QVERIFY(workingTreeIsClean(scene.clonePath()));
    }

    void lockFileLiesBesideTheCloneWhileItIsInUse()
    {
        ThemeRepositoryScene scene;
        const QString lockPath = scene.clonePath() + QStringLiteral(".lock");
        QCOMPARE(CloneLock::lockFilePath(scene.cloneUrl()), lockPath);
        {
            const auto repository = SynchronizedRepository(scene.cloneUrl(), scene.remoteUrl()).synchronize();
            QVERIFY(repository);
            QLockFile other(lockPath);
            QVERIFY(!other.tryLock(0));
            QCOMPARE(other.error(), QLockFile::LockFailedError);
        }
        QLockFile other(lockPath);
        QVERIFY(other.tryLock(0));
    }

    // The same clone named through a link is the same clone.
    void linkedPathsShareOneLock()
    {
        ThemeRepositoryScene scene;
        QDir().mkpath(scene.clonePath());
        const QString link = QDir(scene.root()).filePath(QStringLiteral("link-to-clone"));
        QVERIFY(QFile::link(scene.clonePath(), link));
        QCOMPARE(CloneLock::canonicalPath(QUrl::fromLocalFile(link)), CloneLock::canonicalPath(scene.cloneUrl()));
        QCOMPARE(CloneLock::canonicalPath(QUrl::fromLocalFile(link + QStringLiteral("/not-yet/there"))),
                 QDir::cleanPath(QFileInfo(scene.clonePath()).canonicalFilePath() + QStringLiteral("/not-yet/there")));
    }

    void secondSynchronizationWaitsForTheFirst()
    {
        ThemeRepositoryScene scene;
        const SynchronizedRepository synchronizedRepository(scene.cloneUrl(), scene.remoteUrl());
        auto first = std::make_optional(synchronizedRepository.synchronize());
        QVERIFY(*first);

        auto second = std::async(std::launch::async, [&] { return synchronizedRepository.synchronize().has_value(); });
        QCOMPARE(second.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
        first.reset();
        QCOMPARE(second.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        QVERIFY(second.get());
    }

    void lockOfADeadProcessDoesNotBlock()
    {
        ThemeRepositoryScene scene;
        const QString lockPath = scene.clonePath() + QStringLiteral(".lock");
        // A lock file as a process leaves it when it dies holding the lock: written by QLockFile, then
        // its process id replaced by that of a process that has ended.
        QByteArray content;
        {
            QLockFile lock(lockPath);
            QVERIFY(lock.tryLock(0));
            content = readFile(lockPath);
            lock.unlock();
        }
        QProcess finished;
        finished.start(QStringLiteral("true"), {});
        QVERIFY(finished.waitForStarted());
        const QByteArray deadProcess = QByteArray::number(finished.processId());
        QVERIFY(finished.waitForFinished());
        content.replace(0, content.indexOf('\n'), deadProcess);
        writeFile(scene.root(), QStringLiteral("clone.lock"), content);

        auto synchronized = std::make_shared<std::promise<bool>>();
        auto done = synchronized->get_future();
        std::thread([synchronized, clone = scene.cloneUrl(), remote = scene.remoteUrl()] {
            synchronized->set_value(SynchronizedRepository(clone, remote).synchronize().has_value());
        }).detach();
        QCOMPARE(done.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        QVERIFY(done.get());
    }
};

QTEST_GUILESS_MAIN(SynchronizedRepositoryTest)
#include "SynchronizedRepositoryTest.moc"
