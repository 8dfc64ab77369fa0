/*
 * Presents the container's branches as picker state, with the selection held by the container's
 * SelectedBranchHolder and not here. Signals from the list, the holder and the translator all lead
 * to changed(), after which the getters read the sources again. Until attach() has received a
 * container, the getters return false or empty values and choose() refuses.
 */
#include "branchpickerviewmodel.h"

#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "providers/branchlistholder.h"
#include "providers/selectedbranchholder.h"

#include <QQmlEngine>

namespace pelvo {

BranchPickerViewModel::BranchPickerViewModel(QObject *parent)
    : QObject(parent)
{
}

BranchPickerViewModel::BranchPickerViewModel(AppContainer *container, QObject *parent)
    : QObject(parent)
{
    attach(container);
}

void BranchPickerViewModel::componentComplete()
{
    if (!m_container)
        attach(AppContainer::of(qmlEngine(this)));
}

void BranchPickerViewModel::attach(AppContainer *container)
{
    m_container = container;
    // A null container leaves the object unattached, with no connections made and no signal sent.
    if (!m_container)
        return;
    connect(m_container->branchList(), &StateHolder::dataChanged, this, &BranchPickerViewModel::changed);
    connect(m_container->selectedBranch(), &SelectedBranchHolder::branchIdChanged, this, &BranchPickerViewModel::changed);
    if (Translator *translator = m_container->translator())
        connect(translator, &Translator::revisionChanged, this, &BranchPickerViewModel::changed);
    // Values read before the container arrived were empty, so bindings have to be told to read
    // again.
    emit changed();
}

bool BranchPickerViewModel::shown() const
{
    // One branch leaves nothing to pick: a count of 1 gives false, 2 gives true.
    return m_container && m_container->branchList()->count() >= 2;
}

QString BranchPickerViewModel::selectedId() const
{
    return m_container ? m_container->selectedBranch()->branchIdText() : QString();
}

QString BranchPickerViewModel::label() const
{
    if (!m_container)
        return {};
    const QString selected = selectedId();
    for (const Branch &b : m_container->branchList()->branches())
        if (b.id() == selected)
            return b.name();
    return m_container->translator() ? m_container->translator()->t(QStringLiteral("floor.pick_branch")) : QString();
}

QVariantList BranchPickerViewModel::options() const
{
    QVariantList out;
    if (!m_container)
        return out;
    // The id placed under "value" is what choose() expects back.
    for (const Branch &b : m_container->branchList()->branches())
        out.append(QVariantMap{{QStringLiteral("value"), b.id()}, {QStringLiteral("label"), b.name()}});
    return out;
}

bool BranchPickerViewModel::choose(const QVariant &value)
{
    if (!m_container || !value.isValid() || value.isNull())
        return false;
    const QString id = value.toString();
    // Picking the current branch again returns false and never reaches the holder.
    if (id.isEmpty() || id == selectedId())
        return false;
    m_container->selectedBranch()->select(id);
    return selectedId() == id;
}

} // namespace pelvo
