#pragma once

#include "tablesadminrules.h"

#include <QObject>

namespace pelvo {

class AppContainer;

// What table administration takes from the container: where an exported QR image goes. Tests
// and other desktops replace the sink.
class TablesAdminServices : public QObject
{
    Q_OBJECT

public:
    explicit TablesAdminServices(AppContainer *container);
    static TablesAdminServices *of(AppContainer *container);

    const QrImageSink &qrImageSink() const { return m_sink; }
    void setQrImageSink(QrImageSink sink) { m_sink = std::move(sink); }

private:
    QrImageSink m_sink;
};

} // namespace pelvo
