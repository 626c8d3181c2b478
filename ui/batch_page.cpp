#include "batch_page.h"

#include "look.h"

#include <QCheckBox>

Batch_page::Batch_page(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet3");
    setFont(Gothic(13));

    CheckBox3 = Make_check(this, "CheckBox3", "バッチ処理を行う", Gothic(13, true));
    Place(CheckBox3, 24, 16, 160, 17);
}

QList<QWidget*> Batch_page::Tab_order() const
{
    return {CheckBox3};
}
