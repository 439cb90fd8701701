#pragma once

// Hooks the windows of the field definitions, categories and value lists into the main
// window's menu items and its two hidden pop-up menus.
namespace FieldsCommands {

void registerCommands();

} // namespace FieldsCommands
