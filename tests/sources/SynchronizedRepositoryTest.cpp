// SPDX-License-Identifier: MIT
#include "Corvane/sources/GitLibrary.h"
#include "Corvane/sources/SynchronizedRepository.h"

#include "ThemeRepositoryScene.h"

#include <QLocale>
#include <QProcess>
#include <QSysInfo>
#include <QTcpServer>
#include <QTest>

#include <fcntl.h>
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

// Rewrites a file's index entry with the file's present status but the id it had, then gives the
// index file the file's modification time: what the index holds when the file changed right after git
// looked at it, in the same tick. The index is opened on its own, so libgit2 does not refresh it.
void recordStatusWithOldContent(const QString& indexPath, const char* entryPath, const QString& file)
{
    git_libgit2_init();
    git_index* index = nullptr;
    QCOMPARE(git_index_open(&index, QFile::encodeName(indexPath).constData()), 0);
    const git_index_entry* recorded = git_index_get_bypath(index, entryPath, 0);
    QVERIFY(recorded);
    git_index_entry entry = *recorded;
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &status), 0);
    entry.ctime = {int32_t(status.st_ctim.tv_sec), uint32_t(status.st_ctim.tv_nsec)};
    entry.mtime = {int32_t(status.st_mtim.tv_sec), uint32_t(status.st_mtim.tv_nsec)};
    entry.dev = uint32_t(status.st_dev);
    entry.ino = uint32_t(status.st_ino);
    entry.uid = status.st_uid;
    entry.gid = status.st_gid;
    entry.file_size = uint32_t(status.st_size);
    QCOMPARE(git_index_add(index, &entry), 0);
    QCOMPARE(git_index_write(index), 0);
    git_index_free(index);
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(indexPath).constData(), times, 0), 0);
    git_libgit2_shutdown();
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
        const std::pair<const char*, int> transferring[] = {
            {"first clone", succeeds}, {"one commit behind", succeeds}, {"remote gone", failsUntilTheRemoteReturns}};
        for (const char* transport : {"file://", "git://", "http://", "https://"})
            for (const auto& [situation, outcome] : transferring)
                QTest::addRow("%s over %s", situation, transport) << transport << situation << outcome;
        // What lies in the clone's place is dealt with the same whatever the transport.
        const std::pair<const char*, int> local[] = {
            {"lock left by a dead process", succeeds}, {"hand-edited files", succeeds}, {"local commit on top", succeeds},
            {"empty clone directory", succeeds}, {"clone directory holding a file", GIT_EEXISTS}, {"no origin", GIT_ENOTFOUND}};
        for (const auto& [situation, outcome] : local)
            QTest::newRow(situation) << "file://" << situation << outcome;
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

    // A synchronisation that finds the remote unchanged skips the forced checkout only when no tracked
    // file differs from the commit; every way a file can be changed by hand must still be put back.
    void restoresTrackedFilesChangedByHand_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change : {"untouched", "edited, other size", "edited, same size, time put back",
                                   "edited in the tick the index was written", "edited and staged", "removed",
                                   "replaced by a directory", "made executable",
                                   "edited, time put back, index of version 4",
                                   "edited, time put back, an entry with extended flags before it"})
            QTest::newRow(change) << change;
    }

    void restoresTrackedFilesChangedByHand()
    {
        QFETCH(QString, change);
        ThemeRepositoryScene scene;
        const SynchronizedRepository synchronizedRepository(scene.cloneUrl(), scene.remoteUrl());
        QVERIFY(synchronizedRepository.synchronize());
        const QString clone = scene.clonePath();
        const QString theme = clone + "/Themes/Dusk.theme.json";
        const QString indexPath = clone + "/.git/index";
        const QByteArray original = readFile(theme);
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(theme).constData(), &before), 0);
        QByteArray sameSize = original;
        sameSize[sameSize.indexOf("Dusk")] = 'R'; // "Rusk": one byte, same length
        const auto editInPlace = [&](const QByteArray& content) {
            QFile file(theme);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(content), content.size());
        };

        if (change == "edited, other size") {
            editInPlace("{ broken by hand");
        } else if (change == "edited, same size, time put back") {
            editInPlace(sameSize);
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(theme).constData(), times, 0), 0);
        } else if (change == "edited in the tick the index was written") {
            // As if git had looked at the file just before it changed, within one tick of the clock:
            // the index records the file's present status with the old content's id, and the index
            // file bears the same time, so only the content can tell.
            editInPlace(sameSize);
            recordStatusWithOldContent(indexPath, "Themes/Dusk.theme.json", theme);
        } else if (change == "edited and staged") {
            editInPlace(sameSize);
            runGit(clone, {"add", "Themes/Dusk.theme.json"});
        } else if (change == "removed") {
            QVERIFY(QFile::remove(theme));
        } else if (change == "replaced by a directory") {
            QVERIFY(QFile::remove(theme));
            QVERIFY(QDir().mkpath(theme));
        } else if (change.startsWith("edited, time put back, ")) {
            // Index layouts that the synchronisation's own reading of the index skips or parses
            // differently; the file must be found changed all the same.
            if (change.endsWith("version 4"))
                runGit(clone, {"update-index", "--index-version", "4"});
            else
                runGit(clone, {"update-index", "--skip-worktree", "README.md"});
            editInPlace(sameSize);
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(theme).constData(), times, 0), 0);
        } else if (change == "made executable") {
            QVERIFY(QFile::setPermissions(theme, QFile::permissions(theme) | QFileDevice::ExeOwner));
        }
        struct stat indexBefore {};
        QCOMPARE(::stat(QFile::encodeName(indexPath).constData(), &indexBefore), 0);

        auto synchronized = synchronizedRepository.synchronize();
        QVERIFY2(synchronized, qPrintable(synchronized ? QString() : synchronized.error().errorDescription()));
        if (change == "untouched") { // nothing to put back: the index was not rewritten either
            struct stat indexAfter {};
            QCOMPARE(::stat(QFile::encodeName(indexPath).constData(), &indexAfter), 0);
            QCOMPARE(indexAfter.st_ino, indexBefore.st_ino);
        }
        QCOMPARE(readFile(theme), original);
        QVERIFY(!(QFile::permissions(theme) & QFileDevice::ExeOwner));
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
        QTest::addColumn<QString>("fileName");
        QTest::newRow("first clone") << true << "Huge.theme.json";
        QTest::newRow("fetch into a clone") << false << "Huge.theme.json";
        // The clone already holds a file at that path, only not this content.
        QTest::newRow("a checked-out theme grows too large") << false << "Dusk.theme.json";
    }

    void refusesOversizedThemesBeforeCheckingOut()
    {
        QFETCH(bool, firstClone);
        QFETCH(QString, fileName);
        ThemeRepositoryScene scene;
        const SynchronizedRepository synchronizedRepository(scene.cloneUrl(), scene.remoteUrl());
        if (!firstClone)
            QVERIFY(synchronizedRepository.synchronize());
        const QString before = firstClone ? QString() : scene.cloneHead();
        const QByteArray checkedOut = readFile(scene.clonePath() + "/Themes/" + fileName);
        writeFile(scene.remote.themesDirectory(), fileName, QByteArray(4 * 1024 * 1024 + 1, ' '));
        scene.remote.commitAll("Huge");

        const auto synchronized = synchronizedRepository.synchronize();
        QVERIFY(!synchronized);
        QCOMPARE(synchronized.error().errorDescription(),
                 QString("The theme file '%1/Themes/%2' has %3 bytes; a theme file may have at most "
                         "%4 bytes. It was not checked out.")
                     .arg(QFileInfo(scene.clonePath()).canonicalFilePath(), fileName, QLocale().toString(4194305),
                          QLocale().toString(4194304)));
        QCOMPARE(readFile(scene.clonePath() + "/Themes/" + fileName), checkedOut);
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
