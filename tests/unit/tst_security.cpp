/*
 * Checks the helpers around a two-factor secret: how it is shown, copied, wiped from memory and
 * turned into a link or a QR code, and which text an API error gets. errorTexts reads the
 * translator that initTestCase fills; the other tests build what they need themselves. The
 * clipboard and the link opener belong to the whole process, so a test sets them to a known state
 * before it looks at the result. QTEST_MAIN supplies the QGuiApplication that the clipboard needs.
 */
#include "i18n/translator.h"
#include "painters/qrcodeitem.h"
#include "platform/externalurl.h"
#include "platform/secretclipboard.h"
#include "platform/secretmemory.h"
#include "securityviewmodel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

using namespace pelvo;

class TestSecurity : public QObject
{
    Q_OBJECT

    // Each text is its own key, so a test sees which key was chosen.
    Translator m_tr;

private slots:
    // Qt Test runs this slot once, before the first test, so the table is in place for each row of
    // errorTexts.
    void initTestCase()
    {
        // The loader ignores the language it is asked for and returns the same small table, so the
        // results don't depend on the shipped translations.
        m_tr.setTableLoader([](const QString &) {
            // Only invalid_code has a text that differs from its key. That row therefore shows
            // that the text was really looked up and not just the key handed back.
            QJsonObject errors{{"invalid_code", "Wrong code"}, {"network", "errors.network"}, {"generic", "errors.generic"}};
            QJsonObject security{{"already_on", "security.already_on"}, {"not_set_up", "security.not_set_up"},
                                 {"not_allowed", "security.not_allowed"}};
            return QJsonObject{{"errors", errors}, {"security", security}};
        });
        m_tr.start(nullptr, QStringLiteral("en"));
    }

    void groupsOfFour_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("grouped");
        // Ten characters split as 4 + 4 + 2: the short group comes last and is not padded.
        QTest::newRow("ten characters") << "ABCDEFGHIJ" << "ABCD EFGH IJ";
        QTest::newRow("spaces and line breaks go") << " AB CD\nEF\tGH " << "ABCD EFGH";
        // A length that divides by four must not leave a space after the last group.
        QTest::newRow("exactly eight") << "ABCDEFGH" << "ABCD EFGH";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("white space only") << " \n " << "";
    }
    void groupsOfFour()
    {
        QFETCH(QString, secret);
        QFETCH(QString, grouped);
        QCOMPARE(groupSecret(secret), grouped);
    }

    void errorTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("alreadyOn");
        QTest::newRow("already on") << 409 << "totp_already_enabled" << "security.already_on" << true;
        QTest::newRow("not set up") << 409 << "totp_not_set_up" << "security.not_set_up" << false;
        QTest::newRow("not allowed") << 403 << "totp_not_allowed" << "security.not_allowed" << false;
        QTest::newRow("wrong code goes to the common texts") << 401 << "invalid_code" << "Wrong code" << false;
        // Status 0 is only a marker in this table: errorTexts turns it into a network error, which
        // has no server status or code.
        QTest::newRow("network") << 0 << "" << "errors.network" << false;
    }
    void errorTexts()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(bool, alreadyOn);
        const ApiError error = status ? ApiError::serverError(status, code) : ApiError::networkError(QStringLiteral("timeout"));
        QCOMPARE(totpErrorText(error, m_tr), text);
        // A 409 alone is not enough to count as already on: "not set up" has the same status and
        // must give false, so the code decides.
        QCOMPARE(isTotpAlreadyEnabled(error), alreadyOn);
    }

    // The app link hands over only otpauth links; anything else never reaches the desktop.
    void authenticatorLinks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("otpauth") << "otpauth://totp/Pelvo:a%40b.c?secret=ABCD&issuer=Pelvo" << true;
        QTest::newRow("upper-case scheme") << "OTPAUTH://totp/x?secret=ABCD" << true;
        QTest::newRow("web link") << "https://example.com/otpauth" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("not a link") << "otpauth" << false;
    }
    void authenticatorLinks()
    {
        QFETCH(QString, text);
        QFETCH(bool, handedOver);
        QList<QUrl> opened;
        ExternalUrl::setOpener([&opened](const QUrl &url) { opened.append(url); return true; });
        QCOMPARE(ExternalUrl::openAuthenticatorLink(text), handedOver);
        // The count catches a link that is refused in the return value but was still passed to the
        // opener.
        QCOMPARE(opened.size(), handedOver ? 1 : 0);
        // This tells something new only for the two otpauth rows, where the link gets as far as
        // the opener; the other rows are refused before it.
        ExternalUrl::setOpener([](const QUrl &) { return false; });
        // A handler that reports nothing opened is a failure too.
        QVERIFY(!ExternalUrl::openAuthenticatorLink(text));
    }

    void secretClipboard()
    {
        SecretClipboard board;
        board.copySecret(QStringLiteral("ABCDEFGH"));
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->text(), QStringLiteral("ABCDEFGH"));
        // KDE's clipboard manager reads this entry as a sign to keep the text out of its history.
        // The value has to be exactly "secret".
        QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
        board.clearSecret();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        // Something copied since then is the user's and stays.
        board.copySecret(QStringLiteral("ABCDEFGH"));
        // setText replaces the whole clipboard content, so clearSecret has to notice that the
        // secret is no longer what the clipboard holds.
        QGuiApplication::clipboard()->setText(QStringLiteral("mine"));
        board.clearSecret();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("mine"));
        // The screen that copied it goes: so does the secret.
        {
            // The inner block ends this object's life before the check, so its destructor has to
            // do the clearing; nobody calls clearSecret here.
            SecretClipboard owned;
            owned.copySecret(QStringLiteral("IJKLMNOP"));
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }

    // The desktop's clipboard manager takes what the clipboard holds when the program quits.
    void secretLeavesTheClipboardOnQuit()
    {
        SecretClipboard board;
        board.copySecret(QStringLiteral("QRSTUVWX"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("QRSTUVWX"));
        // A zero timer fires only once the event loop runs, so exec starts first and then quits at
        // once, going through the normal end of the program.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        // The board is still alive here, so it was the quit that cleared the clipboard and not the
        // destructor.
        QVERIFY(!board.holdsSecret());
    }

    void wipingASecret()
    {
        // A copy still held elsewhere (a request on its way) keeps its text.
        QString typed = QString::fromUtf8("p\u00e4ss-").repeated(2);
        // QString shares its buffer between copies. Overwriting typed in place would therefore
        // garble sending as well, which the comparison below would catch.
        const QString sending = typed;
        wipeSecret(typed);
        QVERIFY(typed.isEmpty());
        QCOMPARE(sending, QString::fromUtf8("p\u00e4ss-").repeated(2));
        // Text in read-only memory is only let go.
        QString literal = QStringLiteral("literal");
        // QStringLiteral data sits in the program image; writing zeros over it could crash, so
        // reaching the next line is part of the test.
        wipeSecret(literal);
        QVERIFY(literal.isEmpty());
        // Built at run time with a single owner, this is the case where the buffer itself can be
        // overwritten. The test sees only that the string ends up empty.
        QString unique = QString::number(123456789);
        wipeSecret(unique);
        QVERIFY(unique.isEmpty());
    }

    void noCoreDumps()
    {
        // The hard limit goes down too, and an ordinary process can't raise it again, so the
        // change lasts for the rest of this test program.
        QVERIFY(disableCoreDumps());
        rlimit limit{};
        // The return value matters because limit starts zeroed: if getrlimit failed, the two
        // checks below would pass without having read anything.
        QCOMPARE(getrlimit(RLIMIT_CORE, &limit), 0);
        QCOMPARE(limit.rlim_cur, rlim_t(0));
        QCOMPARE(limit.rlim_max, rlim_t(0));
    }

    void qrEncodes()
    {
        const QrMatrix m = encodeQr("otpauth://totp/Pelvo:owner%40demo.pelvo.test?secret=ABCDEFGHIJKLMNOP&issuer=Pelvo&digits=6&period=30");
        QVERIFY(!m.isEmpty());
        // A QR code of version v is 17 + 4v modules wide, so 21, 25, 29 and so on; each leaves no
        // remainder here.
        QCOMPARE((m.size - 17) % 4, 0);
        // The finder pattern's corner module is dark.
        QVERIFY(m.at(0, 0));
        QVERIFY(encodeQr(QByteArray()).isEmpty());
    }
};

QTEST_MAIN(TestSecurity)
#include "tst_security.moc"
