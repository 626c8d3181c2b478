/*
 * Builds a grid of radio buttons whose group ids are the item indexes, so reading and setting the
 * selection go through the button group. A change of selection is passed on as Clicked, except
 * when it is set from code.
 */
#include "radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <QSignalBlocker>

Radio_group::Radio_group(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), buttons(new QButtonGroup(this))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 2, 8, 2);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        buttons->addButton(button, i);
        // With 2 columns, item 3 lands in row 1, column 1.
        grid->addWidget(button, i / columns, i % columns);
    }
    // A click on the item already selected changes nothing and says nothing.
    connect(buttons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // A change toggles two buttons, the old one off and the new one on; only the second is
        // passed on.
        if (checked) emit Clicked();
    });
}

int Radio_group::ItemIndex() const { return buttons->checkedId(); }

void Radio_group::Set_item_index(int index)
{
    // Silences the group, not the buttons; an index without a button leaves the selection as it
    // was.
    const QSignalBlocker quiet(buttons);
    if (QAbstractButton* button = buttons->button(index)) button->setChecked(true);
}

QList<QAbstractButton*> Radio_group::Buttons() const { return buttons->buttons(); }
