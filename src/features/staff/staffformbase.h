#pragma once

#include "forms/formbase.h"
#include "staffcontext.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// What the staff editors share: the staff context, from the container in QML or handed in
// (tests), the translator it brings, and the context's wording of a failure.
class StaffFormBase : public pelvo::FormBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the staff editors")

public:
    explicit StaffFormBase(QObject *parent = nullptr);
    void setContext(StaffContext context);

protected:
    void attached(AppContainer *container) override;
    QString describeError(const ApiError &error) const override { return m_context.errorText(error); }
    // Runs each time the context is set.
    virtual void startForm() {}

    StaffContext m_context;
};

} // namespace pelvo
