/*
 * Feeds a branch picker from the container's branch list, selected-branch notifier and translator.
 * attach() ties their signals to the single changed() signal, and the getters compute their values
 * afresh on each call, so nothing is cached here. A choice goes out through choose() to the
 * notifier, whose own signal brings the new selection back.
 */
#include "branchpickermodel.h"

#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "providers/branchlistholder.h"
#include "providers/selectedbranchnotifier.h"

#include <QQmlEngine>

namespace pelvo {

BranchPickerModel::BranchPickerModel(QObject *parent)
    : QObject(parent)
{
}

BranchPickerModel::BranchPickerModel(AppContainer *container, QObject *parent)
    : QObject(parent)
{
    attach(container);
}

void BranchPickerModel::componentComplete()
{
    // A container given to the constructor is kept; otherwise it is looked up here, once the
    // object is built and its QML engine can be asked for.
    if (!m_container)
        attach(AppContainer::of(qmlEngine(this)));
}

void BranchPickerModel::attach(AppContainer *container)
{
    m_container = container;
    if (!m_container)
        return;
    // Each run adds connections without dropping earlier ones, so a second attach() to the same
    // container would emit changed() twice per event.
    connect(m_container->branchList(), &StateHolder::dataChanged, this, &BranchPickerModel::changed);
    connect(m_container->selectedBranch(), &SelectedBranchNotifier::branchIdChanged, this, &BranchPickerModel::changed);
    if (Translator *translator = m_container->translator())
        connect(translator, &Translator::revisionChanged, this, &BranchPickerModel::changed);
    emit changed();
}

bool BranchPickerModel::shown() const
{
    return m_container && m_container->branchList()->count() >= 2;
}

QString BranchPickerModel::selectedId() const
{
    return m_container ? m_container->selectedBranch()->branchIdText() : QString();
}

QString BranchPickerModel::label() const
{
    if (!m_container)
        return {};
    const QString selected = selectedId();
    for (const Branch &b : m_container->branchList()->branches())
        if (b.id() == selected)
            return b.name();
    // Reached when the selected id matches no listed branch; the text is then a prompt, or empty
    // without a translator.
    return m_container->translator() ? m_container->translator()->t(QStringLiteral("floor.pick_branch")) : QString();
}

QVariantList BranchPickerModel::options() const
{
    QVariantList out;
    if (!m_container)
        return out;
    for (const Branch &b : m_container->branchList()->branches())
        out.append(QVariantMap{{QStringLiteral("value"), b.id()}, {QStringLiteral("label"), b.name()}});
    return out;
}

bool BranchPickerModel::choose(const QVariant &value)
{
    if (!m_container || !value.isValid() || value.isNull())
        return false;
    const QString id = value.toString();
    if (id.isEmpty() || id == selectedId())
        return false;
    m_container->selectedBranch()->select(id);
    // Reads the selection back, so the result is true only if select() has already taken the id.
    return selectedId() == id;
}

} // namespace pelvo
