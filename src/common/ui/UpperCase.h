#pragma once

class QLineEdit;

// Makes a line edit turn every letter typed into upper case, as most of the
// system's text boxes do.
void forceUpperCase(QLineEdit *edit);
// The same in lower case, for e-mail and web addresses.
void forceLowerCase(QLineEdit *edit);
