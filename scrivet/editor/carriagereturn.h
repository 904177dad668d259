#ifndef SCRIVET_EDITOR_CARRIAGERETURN_H
#define SCRIVET_EDITOR_CARRIAGERETURN_H

// The text controls read a carriage return as a line break. A carriage
// return of a script file that is not part of its line breaks is therefore
// shown as this visible stand-in (SYMBOL FOR CARRIAGE RETURN) and written
// back as the carriage return it stands for.
inline constexpr char16_t CarriageReturnStandIn = u'\u240D';

#endif
