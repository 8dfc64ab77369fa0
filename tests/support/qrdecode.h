#pragma once

#include <QString>

namespace testsupport {

// The text of the QR code in a PNG, read by zbarimg; "<no reader>" or "<reader hung>" otherwise.
QString decodeQr(const QString &path);

} // namespace testsupport
