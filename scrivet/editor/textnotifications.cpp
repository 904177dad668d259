// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/textnotifications.h"

#include <Qsci/qsciscintillabase.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <QPointer>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

constexpr char QuietProperty[] = "scrivetQuietTextNotifications";
constexpr long QuietMask = Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE | Sci::SC_MOD_CHANGEFOLD;

// What an editor stands for while nobody asks for more: its role, name and
// state, without a text interface.
class CPlainEditorAccessible : public QAccessibleWidget
{
public:
    explicit CPlainEditorAccessible(QWidget *editor)
        : QAccessibleWidget(editor, QAccessible::EditableText)
    {
    }
};

// Whether assistive technology listens, as the activation observer last
// heard.
bool Listened = false;

// Called for each class of an object from the most derived one up, before
// the factory QScintilla installs answers for its base class.
QAccessibleInterface *PlainEditorFactory(const QString &, QObject *object)
{
    if (Listened || !object || !object->isWidgetType() || !object->property(QuietProperty).toBool())
        return nullptr;
    return new CPlainEditorAccessible(static_cast<QWidget *>(object));
}

class CQuietEditors : public QAccessible::ActivationObserver
{
public:
    CQuietEditors()
    {
        Listened = QAccessible::isActive();
        QAccessible::installFactory(PlainEditorFactory);
        QAccessible::installActivationObserver(this);
    }

    void add(QsciScintillaBase *editor)
    {
        m_editors.removeAll(nullptr);
        if (!m_editors.contains(editor))
            m_editors.append(editor);
        apply(editor, Listened);
    }

    void accessibilityActiveChanged(bool active) override
    {
        Listened = active;
        m_editors.removeAll(nullptr);
        for (const QPointer<QsciScintillaBase> &editor : std::as_const(m_editors))
            apply(editor, active);
    }

private:
    static void apply(QsciScintillaBase *editor, bool active)
    {
        editor->SendScintilla(Sci::SCI_SETMODEVENTMASK, active ? long(Sci::SC_MODEVENTMASKALL) : QuietMask);
        // The accessible object made before the change is the wrong kind
        // now; the next one asked for is made afresh.
        if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(editor)) {
            const bool plain = dynamic_cast<CPlainEditorAccessible *>(accessible) != nullptr;
            if (plain == active)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(accessible));
        }
    }

    QList<QPointer<QsciScintillaBase>> m_editors;
};

} // namespace

void KeepTextNotificationsQuiet(QsciScintillaBase *editor)
{
    static CQuietEditors editors;
    editor->setProperty(QuietProperty, true);
    editors.add(editor);
}

bool HearsTextChanges(const QsciScintillaBase &editor)
{
    return (editor.SendScintilla(Sci::SCI_GETMODEVENTMASK) & Sci::SC_MOD_INSERTTEXT) != 0;
}
