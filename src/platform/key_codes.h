#pragma once
// KeyCodes: the character code of an ordinary key, or minus the scan code of
// an extended key, as the PC keyboard reports them.

namespace quorva::keys {

constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int CtrlY = 25;
constexpr int Esc = 27;
constexpr int Space = 32;

constexpr int ShiftTab = -15;
constexpr int F1 = -59, F2 = -60, F3 = -61, F4 = -62, F5 = -63;
constexpr int F6 = -64, F7 = -65, F8 = -66, F9 = -67, F10 = -68;
constexpr int F11 = -133, F12 = -134;
constexpr int AltF1 = -104, AltF2 = -105, AltF3 = -106, AltF4 = -107, AltF5 = -108;
constexpr int AltF6 = -109, AltF7 = -110, AltF8 = -111, AltF9 = -112, AltF10 = -113;
constexpr int Home = -71, Up = -72, PgUp = -73, Left = -75, Right = -77;
constexpr int End = -79, Down = -80, PgDn = -81, Ins = -82, Del = -83;
constexpr int CtrlHome = -119, CtrlEnd = -117, CtrlPgUp = -132, CtrlPgDn = -118;
constexpr int AltIns = -162, AltDel = -163, AltEquals = -131, AltMinus = -130;
constexpr int Alt1 = -120, Alt0 = -129;  // Alt+1 .. Alt+9 are -120 .. -128

constexpr int AltQ = -16, AltW = -17, AltE = -18, AltR = -19, AltT = -20, AltY = -21;
constexpr int AltU = -22, AltI = -23, AltO = -24, AltP = -25;
constexpr int AltA = -30, AltS = -31, AltD = -32, AltF = -33, AltG = -34, AltH = -35;
constexpr int AltJ = -36, AltK = -37, AltL = -38;
constexpr int AltZ = -44, AltX = -45, AltC = -46, AltV = -47, AltB = -48, AltN = -49, AltM = -50;

// Alt+letter for 'A'..'Z' (either case); 0 for anything else.
int altLetter(char letter);

}  // namespace quorva::keys
