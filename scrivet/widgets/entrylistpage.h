// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_WIDGETS_ENTRYLISTPAGE_H
#define SCRIVET_WIDGETS_ENTRYLISTPAGE_H

#include "scrivet/widgets/propertypage.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

// A page that edits an ordered list of entries with Add..., Edit..., Delete
// and Delete All. It works on its own copy of the list; the list goes back
// only when the sheet's OK takes it. Add puts the new entry right after the
// selected one, or last when nothing is selected. Owns its controls.
template <class Entry>
class CEntryListPage : public CPropertyPage
{
public:
    void setEntries(const QList<Entry> &entries) { m_entries = entries; }
    const QList<Entry> &entries() const { return m_entries; }

    void add()
    {
        const int position = selectedIndex() >= 0 ? selectedIndex() : int(m_entries.size());
        if (std::optional<Entry> entry = editEntry(Entry())) {
            if (position < m_entries.size())
                m_entries.insert(position + 1, *entry);
            else
                m_entries.append(*entry);
        }
        refresh();
    }

    void edit()
    {
        const int index = selectedIndex();
        if (index < 0)
            return;
        if (std::optional<Entry> entry = editEntry(m_entries.at(index)))
            m_entries[index] = *entry;
        refresh();
    }

    void remove()
    {
        if (const int index = selectedIndex(); index >= 0)
            m_entries.removeAt(index);
        refresh();
    }

    void removeAll()
    {
        m_entries.clear();
        refresh();
    }

protected:
    CEntryListPage(const QString &title, const QString &heading, QWidget *parent)
        : CPropertyPage(title, parent)
        , m_heading(heading)
    {
    }

    // Lays the page out around the view that shows the entries; call once
    // from the constructor.
    void setView(QAbstractItemView *view)
    {
        m_view = view;
        view->setSelectionMode(QAbstractItemView::SingleSelection);

        auto *buttons = new QVBoxLayout;
        const auto addButton = [&](const QString &text, const char *name, void (CEntryListPage::*slot)()) {
            auto *button = new QPushButton(text, this);
            button->setObjectName(QLatin1String(name));
            buttons->addWidget(button);
            QObject::connect(button, &QPushButton::clicked, this, slot);
            return button;
        };
        addButton(QStringLiteral("Add..."), "add", &CEntryListPage::add);
        m_editButton = addButton(QStringLiteral("Edit..."), "edit", &CEntryListPage::edit);
        m_deleteButton = addButton(QStringLiteral("Delete"), "delete", &CEntryListPage::remove);
        addButton(QStringLiteral("Delete All"), "deleteAll", &CEntryListPage::removeAll);
        buttons->addStretch();
        // Edit and Delete act on the selected entry, so only with one; a
        // double click edits the entry clicked.
        QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                         [this] { updateButtons(); });
        QObject::connect(view, &QAbstractItemView::doubleClicked, this,
                         [this](const QModelIndex &index) {
                             if (index.isValid())
                                 edit();
                         });
        updateButtons();

        auto *layout = new QGridLayout(this);
        layout->addWidget(new QLabel(m_heading, this), 0, 0);
        layout->addWidget(view, 1, 0);
        layout->addLayout(buttons, 1, 1);
    }

    // Opens the entry dialog on entry; the edited entry when the user leaves
    // it with OK and its key is not empty, nothing otherwise.
    virtual std::optional<Entry> editEntry(const Entry &entry) = 0;

    // Shows m_entries in the view, in order, with nothing selected.
    virtual void refill() = 0;

    void fillControls() override { refresh(); }

    int selectedIndex() const
    {
        const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
        return selected.isEmpty() ? -1 : selected.constFirst().row();
    }

    QList<Entry> m_entries;

private:
    void refresh()
    {
        refill();
        updateButtons();
    }

    void updateButtons()
    {
        const bool selected = selectedIndex() >= 0;
        m_editButton->setEnabled(selected);
        m_deleteButton->setEnabled(selected);
    }

    QString m_heading;
    QAbstractItemView *m_view = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
};

#endif
