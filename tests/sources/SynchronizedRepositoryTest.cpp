// SPDX-License-Identifier: MIT
#include "Corvane/sources/GitLibrary.h"
#include "Corvane/sources/SynchronizedRepository.h"

#include "ThemeRepositoryScene.h"

#include <QProcess>
#include <QSysInfo>
#include <QTcpServer>
#include <QTest>

#include <sys/stat.h>

using namespace corvane;
using namespace corvane::test;

const int succeeds = 0, failsUntilTheRemoteReturns = 1;

// A lock file as a process that died while synchronising leaves it: its id, name and host.
QByteArray deadProcessLock()
{
    QProcess process;
    process.start("true");
    process.waitForStarted();
    const qint64 pid = process.processId();
    process.waitForFinished();
    return QByteArray::number(pid) + "\ncorvane\n" + QSysInfo::machineHostName().toUtf8() + "\n";
}

class SynchronizedRepositoryTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { GitLibrary::setTransferLimits({}); }

    void bringsTheCloneToTheRemoteHead_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("outcome"); // succeeds, failsUntilTheRemoteReturns or the git error code
        const std::pair<const char*, int> situations[] = {
            {"first clone", succeeds}, {"lock left by a dead process", succeeds}, {"hand-edited files", succeeds}, {"one commit behind", succeeds},
            {"local commit on top", succeeds}, {"empty clone directory", succeeds},
            {"clone directory holding a file", GIT_EEXISTS}, {"no origin", GIT_ENOTFOUND},
            {"remote gone", failsUntilTheRemoteReturns}};
        for (const char* transport : {"file://", "git://", "http://", "https://"})
            for (const auto& [situation, outcome] : situations)
                QTest::addRow("%s over %s", situation, transport) << transport << situation << outcome;
    }

    void bringsTheCloneToTheRemoteHead()
    {
        QFETCH(QString, transport);
        QFETCH(QString, situation);
        QFETCH(int, outcome);
        const Served served = transport == "git://" ? Served::git : transport == "http://" ? Served::http
                            : transport == "https://" ? Served::https : Served::file;
        ThemeRepositoryScene scene(served);
        QVERIFY(!scene.tls || scene.tls->isRunning());
        QVERIFY(!scene.daemon || scene.daemon->isRunning());
        const SynchronizedRepository synchronizedRepository(scene.cloneUrl(), scene.remoteUrl());
        const QString clone = scene.clonePath();
        if (situation == "empty clone directory")
            QDir().mkpath(clone);
        else if (situation == "clone directory holding a file")
            writeFile(clone, "notes.txt", "mine\n");
        else if (situation == "lock left by a dead process")
            writeFile(scene.root.path(), "clone.lock", deadProcessLock());
        else if (situation != "first clone")
            QVERIFY(synchronizedRepository.synchronize());
        const QString before = QFileInfo::exists(clone + "/.git") ? scene.cloneHead() : QString();

        if (situation == "hand-edited files") {
            writeFile(clone + "/Themes", "Dusk.theme.json", "{ broken by hand");
            QFile::remove(clone + "/README.md");
        } else if (situation == "local commit on top") {
            runGit(clone, {"commit", "--quiet", "--allow-empty", "-m", "mine"});
        } else if (!before.isEmpty()) {
            scene.commitTheme("Dawn");
            if (situation == "no origin")
                runGit(clone, {"remote", "rename", "origin", "upstream"});
            else if (situation == "remote gone")
                scene.moveRemote(true);
        }

        auto synchronized = synchronizedRepository.synchronize();
        if (outcome != succeeds) {
            QVERIFY(!synchronized && !synchronized.error().errorDescription().isEmpty());
            QVERIFY2(outcome == failsUntilTheRemoteReturns || synchronized.error().code() == outcome,
                     qPrintable(synchronized.error().errorDescription()));
            if (before.isEmpty())
                QCOMPARE(readFile(clone + "/notes.txt"), QByteArray("mine\n"));
            else
                QVERIFY(scene.cloneHead() == before && scene.cloneIsClean());
            if (outcome != failsUntilTheRemoteReturns)
                return;
            scene.moveRemote(false);
            synchronized = synchronizedRepository.synchronize();
        }
        QVERIFY2(synchronized, qPrintable(synchronized ? QString() : synchronized.error().errorDescription()));
        QCOMPARE(scene.cloneHead(), scene.remote.headCommit());
        QVERIFY(scene.cloneIsClean());
    }

    // The remote is found as git finds it: the user's url.<base>.insteadOf rules rewrite its URL, the
    // longest matching prefix winning.
    void rewritesTheRemoteUrlAsGitDoes_data()
    {
        QTest::addColumn<QStringList>("rules"); // prefix=base; BASE: the directory holding the remote
        QTest::newRow("one rule") << QStringList{"mirror:=BASE/"};
        QTest::newRow("the longest prefix wins") << QStringList{"mir=/nonexistent/", "mirror:=BASE/", "m=/nowhere/"};
    }

    void rewritesTheRemoteUrlAsGitDoes()
    {
        QFETCH(QStringList, rules);
        ThemeRepositoryScene scene;
        const SynchronizedRepository synchronizedRepository(scene.cloneUrl(), scene.remoteUrl());
        QVERIFY(synchronizedRepository.synchronize());
        scene.commitTheme("Dawn");
        for (const QString& rule : std::as_const(rules)) {
            const QString base = rule.section('=', 1).replace("BASE", "file://" + scene.root.filePath("served"));
            runGit(scene.clonePath(), {"config", "--add", "url." + base + ".insteadOf", rule.section('=', 0, 0)});
        }

        const auto synchronized = SynchronizedRepository(scene.cloneUrl(), QUrl("mirror:themes")).synchronize();
        QVERIFY2(synchronized, qPrintable(synchronized ? QString() : synchronized.error().errorDescription()));
        QCOMPARE(scene.cloneHead(), scene.remote.headCommit());
    }

    // Checking out opens tracked paths for writing, and libgit2 opens the repository's own files: a
    // named pipe at any of them would block the synchronisation for ever. The clone is the module's own:
    // such things are removed first.
    void removesPipesFromTheClone_data()
    {
        QTest::addColumn<QString>("pipe"); // relative to the clone
        QTest::addColumn<QString>("failure"); // empty: the synchronisation succeeds
        QTest::newRow("a tracked file") << "README.md" << "";
        QTest::newRow("the theme directory") << "Themes" << "";
        QTest::newRow("a theme file the new commit adds") << "Themes/Dawn.theme.json" << "";
        QTest::newRow("the index") << ".git/index" << "";
        QTest::newRow("fetched heads") << ".git/FETCH_HEAD" << "";
        QTest::newRow("a remote-tracking branch") << ".git/refs/remotes/origin/master" << "";
        QTest::newRow("the lock file beside the clone") << "../clone.lock" << "";
        // The clone's origin was in it: a clear failure, no hang.
        QTest::newRow("the configuration") << ".git/config" << "remote 'origin' does not exist";
        // git never opens it; nor is it the module's to remove.
        QTest::newRow("an untracked pipe") << "Themes/untracked.pipe" << "";
    }

    void removesPipesFromTheClone()
    {
        QFETCH(QString, pipe);
        QFETCH(QString, failure);
        ThemeRepositoryScene scene;
        const SynchronizedRepository synchronizedRepository(scene.cloneUrl(), scene.remoteUrl());
        QVERIFY(synchronizedRepository.synchronize());
        scene.commitTheme("Dawn");
        const QString path = scene.clonePath() + '/' + pipe;
        QDir(path).removeRecursively();
        QFile::remove(path);
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

        const auto synchronized = synchronizedRepository.synchronize();
        if (!failure.isEmpty()) {
            QCOMPARE(synchronized ? QString() : synchronized.error().errorDescription(), failure);
            return;
        }
        QVERIFY2(synchronized, qPrintable(synchronized ? QString() : synchronized.error().errorDescription()));
        QCOMPARE(scene.cloneHead(), scene.remote.headCommit());
        QVERIFY(scene.cloneIsClean());
        QVERIFY(QFileInfo(scene.clonePath() + "/Themes/Dawn.theme.json").isFile());
        struct stat status;
        const bool pipeRemains = ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
        QCOMPARE(pipeRemains, pipe.contains("untracked"));
        QCOMPARE(readFile(scene.clonePath() + "/README.md"), QByteArray("Curated themes\n"));
    }

    // A few kilobytes of compressed zeros can stand for gigabytes: an oversized theme file is refused
    // before the checkout, by its size in the object database, and never reaches the working tree.
    void refusesOversizedThemesBeforeCheckingOut_data()
    {
        QTest::addColumn<bool>("firstClone");
        QTest::newRow("first clone") << true;
        QTest::newRow("fetch into a clone") << false;
    }

    void refusesOversizedThemesBeforeCheckingOut()
    {
        QFETCH(bool, firstClone);
        ThemeRepositoryScene scene;
        const SynchronizedRepository synchronizedRepository(scene.cloneUrl(), scene.remoteUrl());
        if (!firstClone)
            QVERIFY(synchronizedRepository.synchronize());
        const QString before = firstClone ? QString() : scene.cloneHead();
        writeFile(scene.remote.themesDirectory(), "Huge.theme.json", QByteArray(4 * 1024 * 1024 + 1, ' '));
        scene.remote.commitAll("Huge");

        const auto synchronized = synchronizedRepository.synchronize();
        QVERIFY(!synchronized);
        QCOMPARE(synchronized.error().errorDescription(),
                 QString("The theme file '%1/Themes/Huge.theme.json' has 4194305 bytes; a theme file may have at most "
                         "4194304 bytes. It was not checked out.").arg(QFileInfo(scene.clonePath()).canonicalFilePath()));
        QVERIFY(!QFileInfo::exists(scene.clonePath() + "/Themes/Huge.theme.json"));
        if (!firstClone)
            QVERIFY(scene.cloneHead() == before && scene.cloneIsClean());
    }

    // The first clone or a fetch fails; the text never shows a password of the URL, a silent server
    // runs into the time-out, and a failed first clone leaves nothing that passes for a clone.
    void failuresHidePasswords_data()
    {
        QTest::addColumn<QString>("remote"); // PORT: a port on 127.0.0.1, listening or closed
        QTest::addColumn<bool>("listening");
        QTest::addColumn<bool>("fetch"); // into a good clone whose origin is the remote, or a first clone

        QTest::newRow("git:// without a server") << "git://anna:s3cret@127.0.0.1:PORT/themes" << false << false;
        QTest::newRow("https://") << "https://anna:s3cret@127.0.0.1:PORT/themes.git" << false << false;
        QTest::newRow("file://") << "file://anna:s3cret@localhost/nonexistent/themes" << false << false;
        QTest::newRow("unknown scheme") << "gopher://anna:s3cret@127.0.0.1/themes" << false << false;
        QTest::newRow("silent server, first clone") << "git://127.0.0.1:PORT/themes" << true << false;
        QTest::newRow("silent server, fetch") << "git://anna:s3cret@127.0.0.1:PORT/themes" << true << true;
    }

    void failuresHidePasswords()
    {
        QFETCH(QString, remote);
        QFETCH(bool, listening);
        QFETCH(bool, fetch);
        QTcpServer listener; // never accepts: the kernel completes the connection, nothing is said
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        const QUrl url(remote.replace("PORT", QString::number(listener.serverPort())));
        if (!listening)
            listener.close();
        ThemeRepositoryScene scene;
        if (fetch) {
            QVERIFY(SynchronizedRepository(scene.cloneUrl(), scene.remoteUrl()).synchronize());
            runGit(scene.clonePath(), {"remote", "set-url", "origin", url.toString()});
        }
        GitLibrary::setTransferLimits(TransferLimits::uniform(std::chrono::milliseconds(500)));

        const auto synchronized = SynchronizedRepository(scene.cloneUrl(), url).synchronize();
        QVERIFY(!synchronized);
        const QString text = synchronized.error().errorDescription();
        QVERIFY2(!text.isEmpty() && !text.contains("s3cret"), qPrintable(text));
        if (listening)
            QCOMPARE(text, QString("The server of git://127.0.0.1:%1/themes accepted the connection but sent nothing for 0.5 seconds.")
                               .arg(listener.serverPort()));
        if (fetch)
            QCOMPARE(scene.cloneHead(), scene.remote.headCommit());
        else
            QCOMPARE(Repository::isValid(scene.cloneUrl()).value_or(true), false);
    }
};

QTEST_GUILESS_MAIN(SynchronizedRepositoryTest)
#include "SynchronizedRepositoryTest.moc"
