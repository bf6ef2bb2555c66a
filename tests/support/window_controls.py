# SPDX-License-Identifier: MIT
"""The window's controls as assistive technology knows them, on every
platform: each control's accessible name (its caption, or what the caption
stands for), with what the tests check beside it."""

# Each field and whether it is read-only.
FIELDS = {
    "Reg 1 BIN": False, "Reg 1 HEX": False, "Reg 1 DEC": False,
    "Reg 2 BIN": False, "Reg 2 HEX": False, "Reg 2 DEC": False,
    "Reg Res BIN": True, "Reg Res HEX": True, "Reg Res DEC": True,
}
# Each button and its key, as its description names it.
BUTTONS = {
    "ADD": "Alt+A", "SUB": "Alt+S", "OR": "Alt+O", "AND": "Alt+N", "XOR": "Alt+X",
    "SHL register 1": "Alt+Left", "SHR register 1": "Alt+Right",
    "ROL register 1": "Alt+,", "ROR register 1": "Alt+.",
    "SHL register 2": "Alt+Left", "SHR register 2": "Alt+Right",
    "ROL register 2": "Alt+,", "ROR register 2": "Alt+.",
}
CHECK_BOX = "Результат в Reg 1"
# The labels over the fields and beside them.
LABELS = ["Reg 1 =", "Reg 2 =", "Reg Res =", "BIN", "HEX", "DEC", "Операции сдвига"]
# What ADD says in its message box when the sum does not fit in 32 bits.
OVERFLOW_MESSAGE = "Ошибка: переполнение разрядов!!!\nСлишком большие числа!!!"
