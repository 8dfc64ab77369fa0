/*
 * Pins down the rules between the client and its server without making a request: how failures
 * become errors and user texts, how replies, locales and links are read or built, how a public key
 * is cut out of a certificate, which hosts the pin set covers, and how realtime reconnects, events
 * and addresses work. Most slots are tables of input and expected output. The certificates are
 * assembled byte by byte by the two helpers, so a test can damage a chosen byte and know what it
 * means.
 */
#include "api/apiclient.h"
#include "api/apierror.h"
#include "api/apiresult.h"
#include "api/localeenv.h"
#include "api/pinning.h"
#include "api/publicweblink.h"
#include "i18n/translator.h"
#include "realtime/realtimeservice.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>
#include <stdexcept>

using namespace pelvo;

namespace {

// DER header bytes: tag, then the definite length.
QByteArray tlv(quint8 tag, const QByteArray &content)
{
    // Builds one DER element. Lengths under 128 take a single byte; longer ones take a marker with
    // the count of length bytes, then the length, high byte first. The 300-byte key gives 82 01
    // 2c. Content must stay below 65536 bytes, since no longer form is written.
    QByteArray out(1, char(tag));
    const qsizetype n = content.size();
    if (n < 0x80) {
        out.append(char(n));
    } else if (n < 0x100) {
        out.append(char(0x81)).append(char(n));
    } else {
        out.append(char(0x82)).append(char(n >> 8)).append(char(n & 0xff));
    }
    return out + content;
}

// Puts together just enough of an X.509 certificate for the walk to the key. The order of the
// fields is what counts: the key info has no label of its own and is found by stepping over the
// elements before it, so these may be empty but not left out or swapped.
QByteArray certificateWith(const QByteArray &spki, bool withVersion = true)
{
    QByteArray tbs;
    // The version is the one optional field ahead of the key, wrapped in a context tag. Leaving it
    // out shifts the later fields by one, which the walk has to notice from the tag.
    if (withVersion)
        tbs += tlv(0xA0, tlv(0x02, QByteArray(1, 2)));
    tbs += tlv(0x02, QByteArray(1, 7));            // serial
    tbs += tlv(0x30, tlv(0x06, "\x2a\x86\x48"));   // signature algorithm
    tbs += tlv(0x30, QByteArray());                // issuer
    tbs += tlv(0x30, QByteArray());                // validity
    tbs += tlv(0x30, QByteArray());                // subject
    tbs += spki;
    return tlv(0x30, tlv(0x30, tbs) + tlv(0x30, QByteArray()) + tlv(0x03, QByteArray(1, 0)));
}

} // namespace

class TestApiRules : public QObject
{
    Q_OBJECT

private slots:
    void mapHttpError_data()
    {
        QTest::addColumn<bool>("hasReply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("details");

        QTest::newRow("error object") << true << 404 << QByteArray(R"({"error":{"code":"not_found"}})") << "ServerError" << "not_found" << "" << QByteArray("{}");
        QTest::newRow("full envelope") << true << 429 << QByteArray(R"({"error":{"code":"rate_limited","message":"slow","details":{"retry_after_seconds":90}}})") << "ServerError" << "rate_limited" << "slow" << QByteArray(R"({"retry_after_seconds":90})");
        // An error object without a usable code still counts as the server's own envelope: the
        // code is "unknown" and the message is kept.
        QTest::newRow("code missing") << true << 400 << QByteArray(R"({"error":{"message":"m"}})") << "ServerError" << "unknown" << "m" << QByteArray("{}");
        // Values of the wrong type are treated as missing, the number as code and the list as
        // details alike.
        QTest::newRow("code not text") << true << 400 << QByteArray(R"({"error":{"code":7,"details":[1]}})") << "ServerError" << "unknown" << "" << QByteArray("{}");
        QTest::newRow("html page") << true << 502 << QByteArray("<html>bad gateway</html>") << "ServerError" << "http_502" << "HTTP 502" << QByteArray("{}");
        // Valid JSON without an error object is handled like a page that is no JSON: code and
        // message are made from the status, here http_401 and HTTP 401.
        QTest::newRow("no error object") << true << 401 << QByteArray(R"({"detail":"x"})") << "ServerError" << "http_401" << "HTTP 401" << QByteArray("{}");
        QTest::newRow("error is text") << true << 500 << QByteArray(R"({"error":"boom"})") << "ServerError" << "http_500" << "HTTP 500" << QByteArray("{}");
        // Without a reply there is no code, and the transport's reason ends up in the message.
        QTest::newRow("no reply") << false << 0 << QByteArray() << "NetworkError" << "" << "connectionTimeout" << QByteArray("{}");
    }
    void mapHttpError()
    {
        QFETCH(bool, hasReply);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QByteArray, details);
        HttpFailure f{hasReply, status, body, hasReply ? QString() : QStringLiteral("connectionTimeout"), std::nullopt};
        const ApiError e = pelvo::mapHttpError(f);
        QCOMPARE(ApiError::kindName(e.kind()), kind);
        QCOMPARE(e.code(), code);
        QCOMPARE(e.message(), message);
        // Comparing parsed objects leaves out spacing and key order, which the rule does not
        // promise.
        QCOMPARE(e.details(), QJsonDocument::fromJson(details).object());
        // Without a reply the status column is a mere filler, so it is not compared.
        if (hasReply)
            QCOMPARE(e.statusCode(), status);
    }

    void attachedErrorWins()
    {
        // The body and status would give a server error with the code invalid_session; the error
        // already attached to the failure has to replace that reading entirely.
        HttpFailure f{true, 401, R"({"error":{"code":"invalid_session"}})", {}, ApiError::sessionExpired()};
        QCOMPARE(pelvo::mapHttpError(f), ApiError::sessionExpired());
        QCOMPARE(ApiError::sessionExpired().toString(), QStringLiteral("SessionExpiredError(session_expired)"));
    }

    void retryMinutes_data()
    {
        QTest::addColumn<QByteArray>("details");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("minutes");
        // Minutes are rounded up so that nobody is told to come back too early: 90 seconds are 1.5
        // minutes and read 2, and 61 seconds read 2 as well.
        QTest::newRow("90") << QByteArray(R"({"retry_after_seconds":90})") << "90" << "2";
        QTest::newRow("61") << QByteArray(R"({"retry_after_seconds":61})") << "61" << "2";
        QTest::newRow("120") << QByteArray(R"({"retry_after_seconds":120})") << "120" << "2";
        QTest::newRow("60") << QByteArray(R"({"retry_after_seconds":60})") << "60" << "1";
        // A zero that was sent stays zero, whereas a missing value gives one minute.
        QTest::newRow("0") << QByteArray(R"({"retry_after_seconds":0})") << "0" << "0";
        QTest::newRow("absent") << QByteArray("{}") << "" << "1";
        // A text is passed through as the seconds, but cannot be divided, so the minutes fall back
        // to 1.
        QTest::newRow("text") << QByteArray(R"({"retry_after_seconds":"soon"})") << "soon" << "1";
        QTest::newRow("fraction") << QByteArray(R"({"retry_after_seconds":90.5})") << "90.5" << "2";
        // Out of range reads like a missing value, never as a wrapped-around integer.
        QTest::newRow("1e300") << QByteArray(R"({"retry_after_seconds":1e300})") << "" << "1";
        QTest::newRow("-1e300") << QByteArray(R"({"retry_after_seconds":-1e300})") << "" << "1";
        // 2^63 is the first whole number past the signed 64-bit range, so it checks the exact edge
        // of the range test.
        QTest::newRow("2^63") << QByteArray(R"({"retry_after_seconds":9223372036854775808})") << "" << "1";
        // Large but in range: divided by 60 this is 150119987579016.53, rounded up to the value
        // ending in 017.
        QTest::newRow("2^53") << QByteArray(R"({"retry_after_seconds":9007199254740992})") << "9007199254740992" << "150119987579017";
    }
    void retryMinutes()
    {
        QFETCH(QByteArray, details);
        QFETCH(QString, seconds);
        QFETCH(QString, minutes);
        const QJsonObject d = QJsonDocument::fromJson(details).object();
        QCOMPARE(retrySecondsText(d), seconds);
        QCOMPARE(retryMinutesText(d), minutes);
    }

    void errorMessage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("session") << int(ApiError::Kind::SessionExpiredError) << "" << "expired";
        QTest::newRow("network") << int(ApiError::Kind::NetworkError) << "" << "offline";
        QTest::newRow("unknown") << int(ApiError::Kind::UnknownError) << "" << "generic";
        QTest::newRow("known code with args") << int(ApiError::Kind::ServerError) << "rate_limited" << "wait 2 min (90 s)";
        // A code without an entry in the table gives the generic text rather than the bare code or
        // the server's message.
        QTest::newRow("untranslated code") << int(ApiError::Kind::ServerError) << "http_401" << "generic";
        QTest::newRow("area code") << int(ApiError::Kind::ServerError) << "slug_taken" << "generic";
    }
    void errorMessage()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(QString, expected);
        Translator tr;
        // A small fixed table stands in for the shipped ones, so the expected words do not shift
        // when translations are edited. It is installed before start() and returns the same texts
        // whatever language is asked for.
        tr.setTableLoader([](const QString &) {
            // The raw string needs its own delimiter, because the text contains a closing
            // parenthesis followed by a quote, which would end a plain raw string early.
            return QJsonDocument::fromJson(R"X({"errors":{"session_expired":"expired","network":"offline",
                "generic":"generic","rate_limited":"wait {minutes} min ({seconds} s)"}})X").object();
        });
        tr.start(nullptr, QStringLiteral("tr"));
        ApiError e;
        switch (ApiError::Kind(kind)) {
        case ApiError::Kind::SessionExpiredError: e = ApiError::sessionExpired(); break;
        case ApiError::Kind::NetworkError: e = ApiError::networkError(QStringLiteral("connectionError")); break;
        case ApiError::Kind::UnknownError: e = ApiError::unknownError(QStringLiteral("x")); break;
        case ApiError::Kind::ServerError:
            // The server's message is distinct from the texts in the table, so a leak into the
            // result would fail the comparison. The 90 seconds fill both placeholders: 2 minutes
            // and 90 seconds.
            e = ApiError::serverError(429, code, QStringLiteral("server text never shown"), {{QStringLiteral("retry_after_seconds"), 90}});
        }
        QCOMPARE(pelvo::errorMessage(e, tr), expected);
    }

    void shippedTablesHaveTheErrorTexts()
    {
        for (const QString &lang : Translator::supportedLanguages()) {
            const QJsonObject errors = Translator::readShippedTable(QStringLiteral(":/assets/translations"), lang)
                                           .value(QStringLiteral("errors")).toObject();
            // These entries must be plain texts. One that is missing, empty or an object reads as
            // an empty string and fails with the language and key named.
            for (const char *key : {"network", "session_expired", "generic", "maintenance"})
                QVERIFY2(!errors.value(QLatin1String(key)).toString().isEmpty(), qPrintable(lang + QLatin1Char(' ') + QLatin1String(key)));
            // A count of minutes: every plural form names them.
            const QJsonObject rateLimited = errors.value(QStringLiteral("rate_limited")).toObject();
            // If rate_limited were a plain text, toObject() would give an empty object and the
            // loop below would check nothing; requiring the "other" form catches that.
            QVERIFY2(rateLimited.contains(QStringLiteral("other")), qPrintable(lang));
            // Keys that begin with @ are skipped, so they need not contain the placeholder.
            for (auto it = rateLimited.begin(); it != rateLimited.end(); ++it)
                if (!it.key().startsWith(QLatin1Char('@')))
                    QVERIFY2(it.value().toString().contains(QStringLiteral("{minutes}")), qPrintable(lang + QLatin1Char(' ') + it.key()));
        }
    }

    void runApiCallNeverThrows()
    {
        // waitFor spins an event loop until the task is done, which lets a plain test slot check a
        // coroutine.
        auto ok = QCoro::waitFor(runApiCall([]() -> QCoro::Task<int> { co_return 5; }));
        QVERIFY(ok.isOk());
        QCOMPARE(ok.value(), 5);
        auto none = QCoro::waitFor(runApiCall([]() -> QCoro::Task<void> { co_return; }));
        QVERIFY(none.isOk());
        // The co_return after the throw is not reached, but it makes the lambda a coroutine. The
        // exception is then stored in the task and surfaces when it is awaited, which is the path
        // runApiCall has to cover.
        auto api = QCoro::waitFor(runApiCall([]() -> QCoro::Task<int> {
            throw ApiError::serverError(409, QStringLiteral("table_busy"));
            co_return 0;
        }));
        QVERIFY(api.isErr());
        QCOMPARE(api.error().code(), QStringLiteral("table_busy"));
        // A reader failure is not an ApiError: it becomes UnknownError with its text.
        auto reader = QCoro::waitFor(runApiCall([]() -> QCoro::Task<int> {
            throw std::runtime_error("total is not a number");
            co_return 0;
        }));
        QVERIFY(reader.error().isUnknownError());
        QCOMPARE(reader.error().message(), QStringLiteral("total is not a number"));
        // Folding calls one of the two functions, depending on the outcome, so both have to return
        // the same type. The failed result must take the second.
        const QString folded = foldResult(reader, [](int) { return QStringLiteral("ok"); },
                                          [](const ApiError &e) { return e.toString(); });
        QCOMPARE(folded, QStringLiteral("UnknownError(total is not a number)"));
    }

    void replyRule_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("object") << QByteArray(R"({"a":1})") << QByteArray(R"({"a":1})");
        // Anything but an object at the top level becomes an empty object, so callers can look up
        // keys without checking the kind of reply first.
        QTest::newRow("array") << QByteArray("[]") << QByteArray("{}");
        QTest::newRow("empty") << QByteArray() << QByteArray("{}");
        QTest::newRow("text") << QByteArray("\"hi\"") << QByteArray("{}");
        QTest::newRow("number") << QByteArray("42") << QByteArray("{}");
        QTest::newRow("broken") << QByteArray("{") << QByteArray("{}");
    }
    void replyRule()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        QCOMPARE(ApiClient::replyObject(body), QJsonDocument::fromJson(expected).object());
    }

    // The operating system's locale name cut before its first "_"; without one, the whole name.
    void acceptLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("de_DE.UTF-8") << "de_DE.UTF-8" << "de";
        QTest::newRow("tr_TR") << "tr_TR" << "tr";
        QTest::newRow("pt_BR.UTF-8") << "pt_BR.UTF-8" << "pt";
        QTest::newRow("not one of the ten") << "iw_IL.UTF-8" << "iw";
        QTest::newRow("with a modifier") << "sr_RS@latin" << "sr";
        QTest::newRow("C.UTF-8 whole") << "C.UTF-8" << "C.UTF-8";
        QTest::newRow("C") << "C" << "C";
        QTest::newRow("POSIX") << "POSIX" << "POSIX";
        // The cut is made at the underscore alone. A dot does not end the language part, so
        // without an underscore the encoding stays attached.
        QTest::newRow("fr.UTF-8 whole") << "fr.UTF-8" << "fr.UTF-8";
    }
    void acceptLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(localeLanguagePart(locale), expected);
        // The client must apply the same cut on its own when given a full locale name. No request
        // is made, so nothing has to listen at this address.
        ApiClient client(QUrl(QStringLiteral("http://127.0.0.1:1/v1")), nullptr, QString());
        client.setLanguage(locale);
        QCOMPARE(client.language(), expected);
    }

    void environmentLocaleOrder_data()
    {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcMessages");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("expected");
        QTest::newRow("LC_ALL wins") << QByteArray("fr_FR.UTF-8") << QByteArray("de_DE") << QByteArray("en_US") << "fr_FR.UTF-8";
        QTest::newRow("then LC_MESSAGES") << QByteArray() << QByteArray("de_DE") << QByteArray("en_US") << "de_DE";
        QTest::newRow("then LANG") << QByteArray() << QByteArray() << QByteArray("C.UTF-8") << "C.UTF-8";
        QTest::newRow("none") << QByteArray() << QByteArray() << QByteArray() << "C";
    }
    void environmentLocaleOrder()
    {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcMessages);
        QFETCH(QByteArray, lang);
        QFETCH(QString, expected);
        // The test changes the environment of the whole process, so the old values are kept for
        // the slots that follow.
        const QByteArray saved[3] = {qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")};
        auto set = [](const char *n, const QByteArray &v) {
            // An empty cell removes the variable instead of setting it to an empty text. Restoring
            // works the same way, so a variable that was set but empty before ends up removed.
            if (v.isEmpty())
                qunsetenv(n);
            else
                qputenv(n, v);
        };
        set("LC_ALL", lcAll);
        set("LC_MESSAGES", lcMessages);
        set("LANG", lang);
        // The answer is taken first and compared after the variables are restored: a failing
        // QCOMPARE returns at once and would leave the changed environment behind.
        const QString got = environmentLocale();
        set("LC_ALL", saved[0]);
        set("LC_MESSAGES", saved[1]);
        set("LANG", saved[2]);
        QCOMPARE(got, expected);
    }

    void publicWebLink_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("tenant");
        QTest::addColumn<QString>("expected");
        // The tenant takes the place of the api label, and the API path is dropped in favour of
        // the branch.
        QTest::newRow("api host") << "https://api.pelvo.example/v1" << "centre" << "T7" << "acme" << "https://acme.pelvo.example/centre?table=T7";
        QTest::newRow("no table code") << "https://api.pelvo.example/v1" << "centre" << "" << "acme" << "https://acme.pelvo.example/centre";
        // A local base cannot carry a tenant in front of it, so the host passed in as the last
        // argument is used, with port 8880 instead of the port in the base.
        QTest::newRow("localhost") << "http://localhost:8080/v1" << "centre" << "T7" << "acme" << "http://acme.web.localhost:8880/centre?table=T7";
        QTest::newRow("loopback ip") << "http://127.0.0.1:8787/v1" << "moda" << "q1" << "demo" << "http://demo.web.localhost:8880/moda?table=q1";
        QTest::newRow("explicit port kept") << "https://api.pelvo.example:8443/v1" << "centre" << "T7" << "acme" << "https://acme.pelvo.example:8443/centre?table=T7";
        // Without a leading api label nothing is cut off; the tenant goes in front of the whole
        // host.
        QTest::newRow("other host") << "https://pelvo.example/v1" << "c" << "" << "acme" << "https://acme.pelvo.example/c";
        // Characters with a meaning in a query must be encoded, or this code would end at the &
        // and lose the rest at the #.
        QTest::newRow("code is encoded") << "https://api.pelvo.example/v1" << "centre" << "a&b=c #d" << "acme" << "https://acme.pelvo.example/centre?table=a%26b%3Dc%20%23d";
        // Slashes and the question mark in a slug are encoded, which keeps it a single path
        // segment and stops the dots from acting as a step upwards.
        QTest::newRow("slug is one segment") << "https://api.pelvo.example/v1" << "x/../y?z" << "" << "acme" << "https://acme.pelvo.example/x%2F..%2Fy%3Fz";
    }
    void publicWebLink()
    {
        QFETCH(QString, base);
        QFETCH(QString, branch);
        QFETCH(QString, table);
        QFETCH(QString, tenant);
        QFETCH(QString, expected);
        QCOMPARE(buildPublicWebLink(QUrl(base), branch, table, tenant, QStringLiteral("web.localhost")), expected);
    }

    void derWalk_data()
    {
        QTest::addColumn<QByteArray>("der");
        QTest::addColumn<bool>("found");
        // The 300 filler bytes push the lengths of the key and of the elements around it past 255,
        // so the walk has to read lengths of two bytes.
        const QByteArray spki = tlv(0x30, tlv(0x30, tlv(0x06, "\x2a")) + tlv(0x03, QByteArray(300, 'k')));
        QTest::newRow("version present") << certificateWith(spki) << true;
        QTest::newRow("no version") << certificateWith(spki, false) << true;
        QByteArray cert = certificateWith(spki);
        // The outer length still promises the full size, so cutting five bytes at the end makes it
        // point beyond the data.
        QTest::newRow("truncated") << cert.left(cert.size() - 5) << false;
        QByteArray len80 = cert;
        // Byte 1 is the length byte of the outermost element. 0x80 announces an indefinite length,
        // which DER does not allow, and 0x85 below announces five length bytes.
        len80[1] = char(0x80);
        QTest::newRow("length 0x80") << len80 << false;
        QByteArray len85 = cert;
        len85[1] = char(0x85);
        QTest::newRow("length 0x85") << len85 << false;
        // The element stands in the right place but has the wrong tag, so position alone must not
        // be enough to accept it.
        QTest::newRow("key not a sequence") << certificateWith(tlv(0x04, "key")) << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("one byte") << QByteArray(1, 0x30) << false;
    }
    void derWalk()
    {
        QFETCH(QByteArray, der);
        QFETCH(bool, found);
        const auto info = extractPublicKeyInfo(der);
        QCOMPARE(info.has_value(), found);
        if (found) {
            QCOMPARE(quint8(info->at(0)), quint8(0x30));
            // The result is the complete element including its own header: 4 + 2 + 3 + 4 + 300 is
            // 313 bytes. Returning the content alone would give 309.
            QCOMPARE(info->size(), 4 + 2 + 3 + 4 + 300); // header 0x82 form, algorithm, bit string
        }
    }

    void derHeaderErrors()
    {
        QString why;
        // The size is given explicitly because the bytes contain zeros, at which a plain C string
        // would end. The five length bytes are all there, so the complaint has to be about the
        // length form and not about missing data.
        QVERIFY(!readDerHeader(QByteArray("\x30\x85\x00\x00\x00\x00\x01", 7), 0, &why));
        QCOMPARE(why, QStringLiteral("unsupported DER length"));
        // The header promises five bytes of content and one follows.
        QVERIFY(!readDerHeader(QByteArray("\x30\x05\x00", 3), 0, &why));
        QCOMPARE(why, QStringLiteral("truncated DER"));
        // A length of 2 written in the longer form is accepted. The header then takes three bytes,
        // so the content starts at 3 and ends at 5, just past the last byte.
        const auto h = readDerHeader(QByteArray("\x30\x81\x02\xaa\xbb", 5), 0);
        QVERIFY(h);
        QCOMPARE(h->contentStart, 3);
        QCOMPARE(h->end, 5);
    }

    void hostRule_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("api host") << "api.pelvo.example" << true;
        QTest::newRow("upper case") << "API.Pelvo.Example" << true;
        QTest::newRow("sibling") << "cdn.pelvo.example" << true;
        QTest::newRow("deeper sibling") << "a.b.pelvo.example" << true;
        // The hosts accepted are those below the API host's parent domain. The parent itself has
        // no label in front and is refused.
        QTest::newRow("domain itself") << "pelvo.example" << false;
        QTest::newRow("prefix only") << "pelvo.example.evil.test" << false;
        // The match must begin at a dot; comparing the ending of the text alone would let this
        // name through.
        QTest::newRow("suffix without dot") << "evilpelvo.example" << false;
    }
    void hostRule()
    {
        QFETCH(QString, host);
        QFETCH(bool, allowed);
        // Spaces around the pins and the blank entry between the commas must not get in the way of
        // parsing.
        const PinSet pins = PinSet::parse(QStringLiteral(" a= , ,b= "), QStringLiteral("api.pelvo.example"));
        QVERIFY(!pins.isEmpty());
        QCOMPARE(pins.hostAllowed(host), allowed);
        // A list of nothing but separators counts as empty, so a blank entry is not taken for a
        // pin.
        QVERIFY(PinSet::parse(QStringLiteral(" , "), QStringLiteral("x")).isEmpty());
    }

    void backoff_data()
    {
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("jitter");
        QTest::addColumn<int>("expected");
        QTest::newRow("first") << 0 << 0 << 1000;
        QTest::newRow("second") << 1 << 499 << 2499;
        // The wait doubles from one second: 1000 times 2^4 is 16000, plus the jitter of 10.
        QTest::newRow("fifth") << 4 << 10 << 16010;
        // 1000 times 2^5 would be 32000 and is held at 30000. The jitter is added after the cap,
        // so the next row exceeds it by 3.
        QTest::newRow("capped") << 5 << 0 << 30000;
        // Doubling 1000 forty times goes far beyond an int, so the result must not depend on
        // computing that value in one.
        QTest::newRow("stays capped") << 40 << 3 << 30003;
    }
    void backoff()
    {
        QFETCH(int, attempts);
        QFETCH(int, jitter);
        QFETCH(int, expected);
        QCOMPARE(RealtimeService::backoffMilliseconds(attempts, jitter), expected);
    }

    void parseEvent()
    {
        const RealtimeEvent full = parseRealtimeEvent(QJsonDocument::fromJson(R"({"type":"order.created","branch_id":"br_1","data":{"table_id":"tb_3"}})").object());
        QCOMPARE(full.type, QStringLiteral("order.created"));
        QCOMPARE(full.branchId, std::optional<QString>(QStringLiteral("br_1")));
        QCOMPARE(full.data.value(QStringLiteral("table_id")).toString(), QStringLiteral("tb_3"));
        // Fields of the wrong type do not reject the event: the type becomes empty, the branch id
        // is absent and the data is an empty object.
        const RealtimeEvent bare = parseRealtimeEvent(QJsonDocument::fromJson(R"({"type":5,"branch_id":3,"data":[1]})").object());
        QCOMPARE(bare.type, QString());
        QVERIFY(!bare.branchId);
        QVERIFY(bare.data.isEmpty());
    }

    void realtimeUrl_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        // The scheme follows the base, https to wss and http to ws, while host, port and the /v1
        // path are kept and the realtime path is added behind them.
        QTest::newRow("https") << "https://api.pelvo.example/v1" << "wss://api.pelvo.example/v1/realtime/ws?ticket=t%2Bk%26x";
        QTest::newRow("http with port") << "http://127.0.0.1:8787/v1" << "ws://127.0.0.1:8787/v1/realtime/ws?ticket=t%2Bk%26x";
    }
    void realtimeUrl()
    {
        QFETCH(QString, base);
        QFETCH(QString, expected);
        ApiClient api(QUrl(base), nullptr, QString());
        RealtimeService rt(&api);
        // The ticket holds two awkward characters: a bare & would start a new parameter, and a
        // bare + is read as a space by many servers.
        const QUrl url = rt.buildRealtimeUrl(QStringLiteral("t+k&x"));
        QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
        // Reading the parameter back shows that the encoding was applied once; a doubly encoded
        // ticket would come back still holding percent signs.
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("ticket"), QUrl::FullyDecoded), QStringLiteral("t+k&x"));
    }
};

// This main creates a QCoreApplication without a GUI, which the event loops behind waitFor need.
// The moc include has to follow because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestApiRules)
#include "tst_api_rules.moc"
