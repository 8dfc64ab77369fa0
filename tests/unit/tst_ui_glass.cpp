/*
 * Checks how the glass effect lowers its quality when frames are slow, and how its ambient
 * backgrounds are painted, blurred and cached. Frame times go into a governor, which counts slow
 * ones per window and steps the quality holder down from Full to Reduced to Solid; the holder also
 * weighs a configured value, a build value and a stored one. The stored value is read only on a
 * later event loop turn, so the tests that depend on it call processEvents() first. One test
 * drives a real window instead of feeding numbers, and the cache tests count renders to prove that
 * images are reused.
 */
#include "glass/ambientbackground.h"
#include "glass/ambientglass.h"
#include "glass/glassgovernor.h"
#include "glass/glassquality.h"
#include "platform/desktopsettings.h"

#include <QQuickWindow>
#include <atomic>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace pelvo;
using Q = GlassQualityHolder;

namespace {
// Frame times are in microseconds and lie on either side of the 20000 limit that the step-down
// table pins. Divided by 1000, kSlow also serves as a sleep of 25 ms in the window test.
constexpr qint64 kSlow = 25000;
constexpr qint64 kFast = 8000;

QList<qint64> frames(int count, qint64 us)
{
    return QList<qint64>(count, us);
}

// Member order matters: settings needs dir, the holder points at settings and desktop, and the
// governor points at the holder. Members are destroyed in reverse, so each one goes before what it
// points at.
struct Fixture {
    QTemporaryDir dir;
    QSettings settings{dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat};
    DesktopSettings desktop{nullptr};
    std::unique_ptr<Q> holder;
    GlassGovernor governor;

    explicit Fixture(const QString &stored = {}, const QString &build = {})
    {
        // The stored value must be in place before the holder exists, which is why the holder is
        // built here in the body and not as a member initialiser.
        if (!stored.isEmpty())
            settings.setValue(QStringLiteral("pelvo.glass_quality"), stored);
        holder = std::make_unique<Q>(&settings, build, &desktop);
        governor.setHolder(holder.get());
    }
    // An empty result means that no quality was ever written, which the tests use to tell "stayed
    // Full" from "stepped".
    QString storedValue() { return settings.value(QStringLiteral("pelvo.glass_quality")).toString(); }
};
} // namespace

class TestGlass : public QObject
{
    Q_OBJECT

private slots:
    void governorStepDown_data()
    {
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<int>("expected");
        // The first 60 frames are warm-up and are not judged, however slow. Counting then runs in
        // windows of 120 frames, and the 40th slow frame of a window causes one step.
        QTest::newRow("59 slow during warm-up") << frames(59, kSlow) << int(Q::Full);
        QTest::newRow("warm-up then 39 slow") << frames(60, kFast) + frames(39, kSlow) << int(Q::Full);
        QTest::newRow("warm-up then 40 slow") << frames(60, kFast) + frames(40, kSlow) << int(Q::Reduced);
        // 60 of these are spent on warm-up, which leaves exactly the 40 slow frames a step needs.
        QTest::newRow("slow from the start") << frames(100, kSlow) << int(Q::Reduced);
        // A step does not start a new window. If it did, frames 41 to 80 would count as another 40
        // and the result would be Solid.
        QTest::newRow("80 slow after warm-up in one window")
            << frames(60, kFast) + frames(80, kSlow) << int(Q::Reduced); // 40th of the window only once
        // 40 slow and 80 fast fill the first window of 120, so the last 40 slow frames fall in a
        // second one and cause the second step.
        QTest::newRow("two windows of 40 slow")
            << frames(60, kFast) + frames(40, kSlow) + frames(80, kFast) + frames(40, kSlow) << int(Q::Solid);
        QTest::newRow("later window steps again, then stays solid")
            << frames(60, kFast) + frames(120, kSlow) + frames(120, kSlow) + frames(240, kSlow) << int(Q::Solid);
        QTest::newRow("exactly 20000 is not slow") << frames(60, kFast) + frames(400, 20000) << int(Q::Full);
        QTest::newRow("20001 is slow") << frames(60, kFast) + frames(40, 20001) << int(Q::Reduced);
        // Each round is 39 + 81 = 120 frames, one whole window with one slow frame too few. Slow
        // frames must not add up across windows: 20 rounds hold 780 of them and still cause no
        // step.
        QList<qint64> edge = frames(60, kFast);
        for (int w = 0; w < 20; ++w)
            edge += frames(39, kSlow) + frames(81, kFast);
        QTest::newRow("39 slow in every window forever") << edge << int(Q::Full);
    }
    void governorStepDown()
    {
        QFETCH(QList<qint64>, times);
        QFETCH(int, expected);
        // The feed below uses batches of 7, so limits fall inside a batch: warm-up ends at frame
        // 60, while the ninth batch holds frames 57 to 63. Counting must therefore go by frame,
        // not by batch.
        Fixture f;
        // Batches of uneven sizes, as the render thread delivers them.
        for (qsizetype i = 0; i < times.size(); i += 7)
            f.governor.feedFrameTimes(times.mid(i, 7));
        QCOMPARE(int(f.holder->quality()), expected);
        // Each automatic step is saved under its name, while a run without a step must leave the
        // settings untouched.
        if (expected != Q::Full)
            QCOMPARE(f.storedValue(), Q::qualityName(Q::Quality(expected)));
        else
            QVERIFY(f.storedValue().isEmpty());
    }

    void monitorCounters()
    {
        FrameBudgetMonitor m;
        for (int i = 0; i < 60; ++i)
            QVERIFY(!m.feed(kSlow));
        // Warm-up frames leave no trace in the window count, although all 60 were slow.
        QCOMPARE(m.windowFrames(), 0);
        for (int i = 0; i < 119; ++i)
            (void)m.feed(kFast);
        QCOMPARE(m.windowFrames(), 119);
        (void)m.feed(kSlow);
        // The 120th frame closes the window and clears both counters, even though that frame was
        // itself slow.
        QCOMPARE(m.windowFrames(), 0);
        QCOMPARE(m.slowFrames(), 0);
    }

    void forcedQualityIgnoresFrames_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("build");
        QTest::newRow("config solid") << QStringLiteral("solid") << QString();
        QTest::newRow("build solid") << QString() << QStringLiteral("solid");
        // The stored value is "reduced" in each row, so a result of Solid can come only from the
        // configured or the build value, and here the configured one wins.
        QTest::newRow("config beats build") << QStringLiteral("solid") << QStringLiteral("full");
    }
    void forcedQualityIgnoresFrames()
    {
        QFETCH(QString, configured);
        QFETCH(QString, build);
        Fixture f(QStringLiteral("reduced"), build);
        if (!configured.isEmpty())
            f.holder->setDisplaySection({{QStringLiteral("glass_quality"), configured}});
        // Gives a deferred read of the stored "reduced" its chance to run; a forced quality must
        // survive it.
        QCoreApplication::processEvents();
        QCOMPARE(f.holder->quality(), Q::Solid);
        QVERIFY(f.holder->isForced());
        // Without the forced quality, 500 slow frames would be enough for two steps. Here the
        // governor does not even count them.
        f.governor.feedFrameTimes(frames(500, kSlow));
        QCOMPARE(f.governor.framesSeen(), 0);
        QCOMPARE(f.storedValue(), QStringLiteral("reduced")); // nothing written
    }

    void storedQualityRestored_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("reduced") << QStringLiteral("reduced") << int(Q::Reduced);
        QTest::newRow("solid") << QStringLiteral("solid") << int(Q::Solid);
        // Names are matched with their letter case, so "Solid" counts as unknown and the quality
        // stays Full.
        QTest::newRow("unknown name") << QStringLiteral("Solid") << int(Q::Full);
    }
    void storedQualityRestored()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        Fixture f(stored);
        QCOMPARE(f.holder->quality(), Q::Full); // first value at once
        QCoreApplication::processEvents();
        QCOMPARE(int(f.holder->quality()), expected);
    }

    void storedNotAppliedAfterAutoStep()
    {
        Fixture f(QStringLiteral("full"));
        // Stepping before the event loop has run puts the automatic step ahead of the stored
        // value. If the stored "full" were applied afterwards, it would undo the step.
        f.holder->stepDownGlassQuality(); // before the stored value was read
        QCoreApplication::processEvents();
        QCOMPARE(f.holder->quality(), Q::Reduced);
        // A restart of the holder by a new display section keeps the flag: full, stored not applied.
        f.holder->setDisplaySection({{QStringLiteral("glass_quality"), QStringLiteral("bogus")}});
        // "bogus" differs from the earlier missing value, so the holder starts over, but it names
        // no quality and forces nothing. The result is Full, with the automatic flag still set.
        QCoreApplication::processEvents();
        QCOMPARE(f.holder->quality(), Q::Full);
        QVERIFY(f.holder->autoReduced());
    }

    void restartsOnlyOnValueChange()
    {
        Fixture f;
        f.governor.feedFrameTimes(frames(100, kSlow));
        QCOMPARE(f.holder->quality(), Q::Reduced);
        QSignalSpy spy(f.holder.get(), &Q::qualityChanged);
        // A restart would put the quality back to Full and lose the step, so a section that leaves
        // glass_quality as it was must change nothing and emit nothing.
        f.holder->setDisplaySection({{QStringLiteral("other"), 1}}); // still no glass_quality
        QCOMPARE(spy.count(), 0);
        QCOMPARE(f.holder->quality(), Q::Reduced);
    }

    // A frame is timed until its drawing is done. With OpenGL the drawing runs only when the
    // frame's commands are executed (the finisher waits for it); the swap after it waits for the
    // display. Slow drawing must step the glass down wherever it happens; a slow swap must not.
    void governorTimesTheDrawingNotTheDisplayWait_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("expected");
        QTest::newRow("slow swap (the display's wait)") << "swap" << int(Q::Full);
        QTest::newRow("slow drawing, done only when waited for") << "finish" << int(Q::Reduced);
        QTest::newRow("slow while recording the frame") << "recording" << int(Q::Reduced);
        QTest::newRow("nothing slow") << "none" << int(Q::Full);
    }
    void governorTimesTheDrawingNotTheDisplayWait()
    {
        QFETCH(QString, where);
        QFETCH(int, expected);
        QQuickWindow window;
        window.resize(160, 120);
        Fixture f;
        // Atomic because Qt Quick may render on a thread of its own, where the finisher would
        // count while the test thread reads.
        std::atomic_int finished = 0;
        f.governor.setFrameFinisher([&](QQuickWindow *) {
            ++finished;
            if (where == u"finish")
                QThread::msleep(kSlow / 1000);
        });
        // This has to come before the connections below. Direct slots run in connection order, so
        // a sleep connected earlier would pass before the governor's clock started.
        f.governor.setParentItem(window.contentItem());
        const auto slow = [] { QThread::msleep(kSlow / 1000); };
        // Connected after the governor's own handlers, so this runs after its clock started.
        if (where == u"recording")
            connect(&window, &QQuickWindow::beforeRendering, &window, slow, Qt::DirectConnection);
        else if (where == u"swap")
            connect(&window, &QQuickWindow::afterFrameEnd, &window, slow, Qt::DirectConnection);
        // Each swapped frame asks for the next, which keeps the window rendering. The connection
        // is queued so that update() runs on the window's own thread.
        connect(&window, &QQuickWindow::frameSwapped, &window, &QQuickWindow::update, Qt::QueuedConnection);
        window.show();
        // Enough frames to get through warm-up and reach the step, plus ten spare. The rows that
        // expect Full need this too, since with fewer frames they would pass without proving
        // anything.
        const int needed = FrameBudgetMonitor::kWarmUpFrames + FrameBudgetMonitor::kSlowFramesToStep + 10;
        QTRY_VERIFY_WITH_TIMEOUT(f.governor.framesSeen() >= needed, 30000);
        window.hide();
        QCOMPARE(int(f.holder->quality()), expected);
        // Shows that the finisher really was called, so the swap row did not pass merely because
        // nothing was timed.
        QVERIFY(finished > 0);
    }

    // One blurred copy per background and blur radius: panels share it instead of blurring their own.
    void blurredAmbientIsMadeOncePerKeyAndRadius()
    {
        BlurredAmbientCache cache;
        const AmbientKey light = ambientKeyFor(QSizeF(400, 300), buildAppPalette(false));
        const AmbientKey dark = ambientKeyFor(QSizeF(400, 300), buildAppPalette(true));
        const QImage a = cache.lookup(light, 24);
        // Equal cache keys mean that the very same image data came back, not just an equal
        // picture.
        for (int i = 0; i < 50; ++i)
            QCOMPARE(cache.lookup(light, 24).cacheKey(), a.cacheKey());
        QCOMPARE(cache.renders(), 1);
        (void)cache.lookup(light, 12); // reduced quality
        (void)cache.lookup(dark, 24);  // theme
        QCOMPARE(cache.renders(), 3);
        QCOMPARE(a.size(), light.size);
    }

    void blurSpreadsAnEdgeAndKeepsFlatAreas_data()
    {
        QTest::addColumn<int>("radius");
        QTest::newRow("small control") << 12;
        QTest::newRow("large panel") << 24;
    }
    void blurSpreadsAnEdgeAndKeepsFlatAreas()
    {
        QFETCH(int, radius);
        QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        // The right half turns white, which leaves one hard vertical edge at x = 100.
        for (int y = 0; y < 40; ++y)
            for (int x = 100; x < 200; ++x)
                image.setPixel(x, y, qRgb(255, 255, 255));
        const QImage blurred = blurAmbientImage(image, radius);
        QCOMPARE(blurred.size(), image.size());
        QCOMPARE(qRed(blurred.pixel(2, 20)), 0);     // far from the edge: unchanged
        QCOMPARE(qRed(blurred.pixel(197, 20)), 255);
        QVERIFY(qAbs(qRed(blurred.pixel(100, 20)) - 128) < 20); // at the edge: half way
        // For radius 12 this looks at x = 97, for radius 24 at x = 94; both were pure black before
        // the blur.
        QVERIFY(qRed(blurred.pixel(100 - radius / 4, 20)) > 0);  // spread by about sigma
        QCOMPARE(qAlpha(blurred.pixel(100, 20)), 255);          // still opaque
        // Twice the radius spreads further.
        const QImage wider = blurAmbientImage(image, radius * 2);
        QVERIFY(qRed(wider.pixel(100 - radius / 2, 20)) > qRed(blurred.pixel(100 - radius / 2, 20)));
    }

    void highContrastMakesPanelsSolid()
    {
        Fixture f;
        QCOMPARE(f.holder->panelQuality(), Q::Full);
        // High contrast changes only what panels draw with. The quality underneath stays Full, so
        // it is still there when the setting goes off again.
        f.desktop.setHighContrast(true);
        QCOMPARE(f.holder->panelQuality(), Q::Solid);
        QCOMPARE(f.holder->quality(), Q::Full);
    }

    void ambientGeometry_data()
    {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<double>("base");
        // The image is half the area, rounded up: 1001x641 gives 501x321. The base follows the
        // image's height, the shorter side in these rows, held between 160 and 700: 1500 becomes
        // 700 and 150 becomes 160.
        QTest::newRow("1000x640") << QSizeF(1000, 640) << QSize(500, 320) << 320.0;
        QTest::newRow("4000x3000") << QSizeF(4000, 3000) << QSize(2000, 1500) << 700.0;
        QTest::newRow("small clamps up") << QSizeF(420, 300) << QSize(210, 150) << 160.0;
        QTest::newRow("odd sizes round up") << QSizeF(1001, 641) << QSize(501, 321) << 321.0;
    }
    void ambientGeometry()
    {
        QFETCH(QSizeF, area);
        QFETCH(QSize, image);
        QFETCH(double, base);
        const AmbientKey key = ambientKeyFor(area, buildAppPalette(false));
        QCOMPARE(key.size, image);
        QCOMPARE(ambientBase(key.size), base);
    }

    void ambientCacheEvictsLeastRecent()
    {
        BackgroundImageCache cache;
        const AppPalette p = buildAppPalette(true);
        // The five widths halve to 100, 105, 110, 115 and 120, so no two keys share an image.
        QList<AmbientKey> keys;
        for (int i = 0; i < 5; ++i)
            keys << ambientKeyFor(QSizeF(200 + i * 10, 200), p);
        for (int i = 0; i < 4; ++i)
            (void)cache.lookup(keys[i]);
        (void)cache.lookup(keys[0]); // most recent again
        QCOMPARE(cache.renders(), 4);
        const QImage held = cache.lookup(keys[4]);
        QCOMPARE(cache.size(), 4);
        QVERIFY(cache.contains(keys[0]));
        // The cache holds four images. Looking up key 0 again left key 1 as the least recently
        // used, so key 1 made room for key 4.
        QVERIFY(!cache.contains(keys[1]));
        QCOMPARE(cache.renders(), 5);
        cache.clear();
        QVERIFY(!held.isNull()); // the caller's handle outlives the entry
        // The first blob is centred at (fx*W, fy*H).
        QCOMPARE(held.size(), keys[4].size);
    }

    // A prepared image is painted once, on a worker; the lookup after it finds that image, waiting
    // while the painting is under way, instead of painting it again.
    void ambientCachePaintsAPreparedImageOnce()
    {
        BackgroundImageCache cache;
        const AmbientKey key = ambientKeyFor(QSizeF(1280, 820), buildAppPalette(false));
        cache.prepare(key);
        cache.prepare(key); // under way
        const QImage image = cache.lookup(key);
        QCOMPARE(cache.renders(), 1);
        // Compares pixels: the image painted on the worker must equal one painted directly from
        // the same key.
        QCOMPARE(image, renderAmbientImage(key));
        cache.prepare(key); // cached
        QCOMPARE(cache.renders(), 1);
        QVERIFY(cache.contains(key));
    }
};

// Provides the application object that the window and processEvents() need, then runs each test
// slot, once per row where a _data slot exists.
QTEST_MAIN(TestGlass)
#include "tst_ui_glass.moc"
