// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControlAccessibility.h"

#include "ColourPicker.h"
#include "PressLabel.h"

#include <QAccessibleWidget>

namespace {

// A widget of the program's own that acts as a button.
class ButtonAccessible : public QAccessibleWidget
{
public:
    explicit ButtonAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Button) { }

    QString text(QAccessible::Text kind) const override
    {
        QString said = QAccessibleWidget::text(kind);
        // A name set on the widget wins; an empty one falls back to the caption of a label. A
        // ColourPicker is no QLabel, so its name stays empty unless its owner sets one.
        if (kind == QAccessible::Name && said.isEmpty()) {
            if (const auto *label = qobject_cast<const QLabel *>(widget()))
                said = label->text();
        }
        return said;
    }

    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // Actions other than the press, such as setting the focus, stay with the base class that
        // listed them.
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // Takes the same path as a click. For the picker this call returns once the palette menu
        // has closed, since the menu runs its own event loop.
        if (auto *picker = qobject_cast<ColourPicker *>(widget()))
            picker->activate();
        else if (auto *label = qobject_cast<PressLabel *>(widget()))
            label->activate();
    }
};

QAccessibleInterface *controlInterface(const QString &className, QObject *object)
{
    // Qt offers each object to the factory by class name; null means the object is left to the
    // other factories. The check also makes the static cast below valid.
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("ColourPicker") || className == QLatin1String("PressLabel"))
        return new ButtonAccessible(widget);
    // The width preview is a picture of the next stroke.
    if (className == QLatin1String("WidthPreview"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    return nullptr;
}

} // namespace

void installControlAccessibility()
{
    QAccessible::installFactory(controlInterface);
}
