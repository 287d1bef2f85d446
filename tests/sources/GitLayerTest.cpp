#include "Corvane/sources/CredentialRedaction.h"
#include "Corvane/sources/OID.h"
#include "Corvane/sources/Repository.h"

#include "GitRepositoryFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane;

class GitLayerTest : public QObject {
    Q_OBJECT

private slots:
    void parsesObjectIds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: no id

        const QString id = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
        QTest::newRow("lower case") << id << id;
        QTest::newRow("upper case reads as lower case") << id.toUpper() << id;
        QTest::newRow("all zeros") << QString(40, u'0') << QString(40, u'0');
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("abbreviated") << id.left(7) << QString();
        QTest::newRow("one digit short") << id.left(39) << QString();
        QTest::newRow("one digit long") << id + u'0' << QString();
        QTest::newRow("not hexadecimal") << QString(40, u'g') << QString();
        QTest::newRow("trailing space") << id.left(39) + u' ' << QString();
        QTest::newRow("non-ASCII digit") << id.left(39) + QChar(0x0661) << QString();
        QTest::newRow("prefixed") << QStringLiteral("0x") + id.left(38) << QString();
    }

    void parsesObjectIds()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const std::optional<OID> oid = OID::fromString(text);
        QCOMPARE(oid.has_value(), !expected.isEmpty());
        if (oid)
            QCOMPARE(oid->description(), expected);
    }

    void comparesAllTwentyBytes()
    {
        const QString id = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
        QString lastDigitChanged = id;
        lastDigitChanged[39] = u'8';
        QVERIFY(*OID::fromString(id) == *OID::fromString(id.toUpper()));
        QVERIFY(!(*OID::fromString(id) == *OID::fromString(lastDigitChanged)));
    }

    void removesCredentialsFromMessages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("expected");

        QTest::newRow("user and password")
            << "failed to fetch https://anna:s3cret@example.org/themes.git" << QUrl()
            << "failed to fetch https://example.org/themes.git";
        QTest::newRow("user only") << "cannot reach ssh://git@example.org/x" << QUrl() << "cannot reach ssh://example.org/x";
        QTest::newRow("at sign inside the password")
            << "url 'https://anna:p@ss@example.org/x' failed" << QUrl() << "url 'https://example.org/x' failed";
        QTest::newRow("several URLs") << "a http://u:p@h/1 and git://v:q@k/2" << QUrl() << "a http://h/1 and git://k/2";
        QTest::newRow("at sign in a path stays") << "file:///home/a/x@y missing" << QUrl() << "file:///home/a/x@y missing";
        QTest::newRow("e-mail address stays") << "ask curator@example.org" << QUrl() << "ask curator@example.org";
        QTest::newRow("credentials of the remote without scheme")
            << "failed to resolve anna:s3cret@example.org" << QUrl("https://anna:s3cret@example.org/x")
            << "failed to resolve example.org";
        QTest::newRow("encoded password of the remote")
            << "bad anna:p%40ss@host" << QUrl("https://anna:p%40ss@host/x") << "bad host";
        QTest::newRow("no URL") << "the index is locked" << QUrl() << "the index is locked";
    }

    void removesCredentialsFromMessages()
    {
        QFETCH(QString, text);
        QFETCH(QUrl, url);
        QFETCH(QString, expected);
        QCOMPARE(removeCredentials(text, url), expected);
    }

    // Whether a repository opens at exactly the directory: parents are not searched, and "not there"
    // is an answer, not a failure.
    void tellsWhetherADirectoryHoldsARepository_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<bool>("expected");

        QTest::newRow("working tree") << "work" << true;
        QTest::newRow("bare repository") << "bare.git" << true;
        QTest::newRow("subdirectory of a working tree") << "work/Themes" << false;
        QTest::newRow("empty directory") << "empty" << false;
        QTest::newRow("missing directory") << "missing/deeper" << false;
        QTest::newRow("plain file") << "file" << false;
    }

    void tellsWhetherADirectoryHoldsARepository()
    {
        QFETCH(QString, relativePath);
        QFETCH(bool, expected);

        QTemporaryDir root;
        test::GitRepositoryFixture work(root.filePath(QStringLiteral("work")));
        QDir(work.path()).mkpath(QStringLiteral("Themes"));
        test::runGit(root.path(), {QStringLiteral("init"), QStringLiteral("--quiet"), QStringLiteral("--bare"),
                                   QStringLiteral("bare.git")});
        QDir(root.path()).mkpath(QStringLiteral("empty"));
        QFile file(root.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));

        const auto answer = Repository::isValid(QUrl::fromLocalFile(root.filePath(relativePath)));
        QVERIFY2(answer.has_value(), answer ? "" : qPrintable(answer.error().errorDescription()));
        QCOMPARE(*answer, expected);
    }

    void opensOnlyRepositories()
    {
        QTemporaryDir root;
        const auto failed = Repository::at(QUrl::fromLocalFile(root.path()));
        QVERIFY(!failed);
        QCOMPARE(failed.error().code(), int(GIT_ENOTFOUND));
        QVERIFY(!failed.error().errorDescription().isEmpty());

        test::runGit(root.path(), {QStringLiteral("init"), QStringLiteral("--quiet"), QStringLiteral("--bare"),
                                   QStringLiteral("bare.git")});
        const auto bare = Repository::at(QUrl::fromLocalFile(root.filePath(QStringLiteral("bare.git"))));
        QVERIFY(bare);
        QVERIFY(!bare->directoryURL());
    }
};

QTEST_GUILESS_MAIN(GitLayerTest)
#include "GitLayerTest.moc"
