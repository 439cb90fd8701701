#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QWidget;

// The caption beside a field in the users and password windows: blue, with the system's
// highlight-text colour.
namespace FieldCaption {

QLabel *add(QWidget *parent, const QString &name, const QString &text, const QRect &geometry);

} // namespace FieldCaption
