// SPDX-License-Identifier: MIT
#include "Corvane/module/CorvaneModule.h"
#include "Corvane/module/CorvaneService.h"
#include "Corvane/sources/SynchronizedRepository.h"

#include "GitRepositoryFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <thread>

using namespace corvane;
using namespace corvane::test;

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

QString describe(const ThemeRepositoryStatus& status)
{
    if (const auto* update = std::get_if<UpdateAvailable>(&status))
        return "update-available " + update->commit;
    if (const auto* failure = std::get_if<RepositoryCheckFailure>(&status)) { // git's own error, unchanged
        const GitError& error = failure->error;
        return error.code() < 0 && error.errorDescription() == error.message() ? "failure" : "failure: " + error.errorDescription();
    }
    return "up-to-date";
}

} // namespace

class RepositoryCheckTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    std::optional<GitRepositoryFixture> m_remote;
    QString m_previous, m_head;

private slots:
    void initTestCase()
    {
        m_remote.emplace(m_root.filePath("remote"));
        m_previous = m_remote->commitAll("one");
        m_head = m_remote->commitAll("two");
    }

    void answersOnceOnTheMainThreadAfterTheCall_data()
    {
        QTest::addColumn<std::optional<QString>>("sinceCommit");
        QTest::addColumn<bool>("fromAnotherThread");
        QTest::addColumn<QString>("expected");

        const QString update = "update-available " + m_head;
        QTest::newRow("absent") << std::optional<QString>() << false << update;
        QTest::newRow("the head") << std::optional(m_head) << false << "up-to-date";
        QTest::newRow("the head, asked from another thread") << std::optional(m_head) << true << "up-to-date";
        QTest::newRow("the head in capitals") << std::optional(m_head.toUpper()) << false << "up-to-date";
        QTest::newRow("not hexadecimal") << std::optional(QString(40, 'g')) << false << update;
        QTest::newRow("prefix of the head") << std::optional(m_head.left(7)) << false << update;
        QTest::newRow("the commit before") << std::optional(m_previous) << false << update;
        QTest::newRow("remote gone, a good clone present") << std::optional(m_head) << false << "failure";
    }

    void answersOnceOnTheMainThreadAfterTheCall()
    {
        QFETCH(std::optional<QString>, sinceCommit);
        QFETCH(bool, fromAnotherThread);
        QFETCH(QString, expected);
        const QString clone = m_root.filePath(QString("clone %1").arg(QTest::currentDataTag()));
        const CorvaneModule module(Configuration(m_remote->fileUrl(), QUrl::fromLocalFile(clone), QUrl()));
        if (expected == "failure") {
            QVERIFY(SynchronizedRepository(QUrl::fromLocalFile(clone), m_remote->fileUrl()).synchronize());
            QVERIFY(QDir(m_root.path()).rename("remote", "gone"));
        }

        // Each answer adds to the text, and says where and when it came.
        const auto answers = std::make_shared<QString>();
        const auto inCall = std::make_shared<bool>(true);
        const auto ask = [&] {
            module.hasUpdates(sinceCommit, [answers, inCall](const ThemeRepositoryStatus& status) {
                const bool onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
                *answers += describe(status) + (onMain ? "" : " off the main thread") + (*inCall ? " within the call" : "");
            });
        };
        if (fromAnotherThread)
            std::thread(ask).join();
        else
            ask();
        *inCall = false;
        QTRY_VERIFY_WITH_TIMEOUT(!answers->isEmpty(), 60000);
        QTest::qWait(50);
        if (expected == "failure")
            QVERIFY(QDir(m_root.path()).rename("gone", "remote"));
        QCOMPARE(*answers, expected);
        QCOMPARE(runGit(clone, {"rev-parse", "HEAD"}), m_head); // synchronised, whatever it reports
    }

    void aCheckWithAContextIsAnsweredOnlyWhileWanted_data()
    {
        QTest::addColumn<QString>("end"); // what happens to the asker right after the call
        QTest::addColumn<bool>("answered");
        QTest::newRow("the context lives") << "nothing" << true;
        QTest::newRow("the context is destroyed") << "destroy" << false;
        QTest::newRow("the check is cancelled") << "cancel" << false;
    }

    void aCheckWithAContextIsAnsweredOnlyWhileWanted()
    {
        QFETCH(QString, end);
        QFETCH(bool, answered);
        const QString clone = m_root.filePath("context " + end);
        const CorvaneModule module(Configuration(m_remote->fileUrl(), QUrl::fromLocalFile(clone), QUrl()));
        auto context = std::make_unique<QObject>();
        bool called = false;
        RepositoryCheckHandle check = module.hasUpdates(std::nullopt, context.get(), [&](const ThemeRepositoryStatus&) {
            called = true;
        });
        if (end == "destroy")
            context.reset();
        else if (end == "cancel")
            check.cancel();
        QCOMPARE(check.isCancelled(), !answered);
        // The synchronisation runs to its end either way; only its answer is dropped. A second check of
        // the same clone waits for the first, and answers after it.
        bool later = false;
        module.hasUpdates(std::nullopt, [&](const ThemeRepositoryStatus&) { later = true; });
        QTRY_VERIFY_WITH_TIMEOUT(later && (called || !answered), 60000);
        QTest::qWait(50);
        QCOMPARE(runGit(clone, {"rev-parse", "HEAD"}), m_head);
        QCOMPARE(called, answered);
        QCOMPARE(check.isAnswered(), answered);
    }

    // An https server that accepts and then says nothing leaves git waiting without a limit of its
    // own: the check's time limit answers, once, without the URL's password.
    void answersWhenTheRepositoryStaysSilent()
    {
        QTcpServer listener; // never accepts: the kernel completes the connection, nothing is said
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        const QString remote = QString("https://anna:s3cret@127.0.0.1:%1/themes.git").arg(listener.serverPort());
        const CorvaneService service(Configuration(QUrl(remote), QUrl::fromLocalFile(m_root.filePath("silent")), QUrl()));

        const auto answers = std::make_shared<QStringList>();
        service.checkInBackground(std::nullopt, std::chrono::milliseconds(300), [answers](const ThemeRepositoryStatus& status) {
            const auto* failure = std::get_if<RepositoryCheckFailure>(&status);
            *answers << (failure ? failure->error.message() : describe(status))
                    + (QThread::currentThread() != QCoreApplication::instance()->thread() ? " off the main thread" : "");
        });
        QVERIFY(answers->isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!answers->isEmpty(), 10000);
        QTest::qWait(100);
        QCOMPARE(*answers, QStringList{QString("The theme repository https://127.0.0.1:%1/themes.git did not answer "
                                               "within 0.3 seconds.").arg(listener.serverPort())});
    }
};

QTEST_GUILESS_MAIN(RepositoryCheckTest)
#include "RepositoryCheckTest.moc"
