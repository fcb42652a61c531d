#!/usr/bin/python3
"""Takes the screenshots in docs/screens: the main window, the registration dialog, the predecessor
choice, a finder and a code-list dialog, each at its opening size, under a window manager.

Run through scripts/take-screenshots.sh, which starts the desktop session. Needs a built program
(build/src/app/parvela) and the GUI driver gui.py in the folder GUI_DRIVER_DIR.
"""
import os
import re
import sys
import tempfile

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.environ["GUI_DRIVER_DIR"])
import gui  # noqa: E402

program = os.environ.get("PARVELA_BIN", os.path.join(root, "build", "src", "app", "parvela"))
screens = os.path.join(root, "docs", "screens")
# The window manager's title bar above a window's client area, and its border.
TITLE, BORDER = 30, 6


def shoot(window, name):
    e = window.extents
    rect = gui.Rect(max(0, e.x - BORDER), max(0, e.y - TITLE), e.width + 2 * BORDER, e.height + TITLE + BORDER)
    gui.screenshot(os.path.join(screens, name), rect)
    print("took", name, f"{e.width}x{e.height}")


def ok(app, text=None):
    app.wait_message(text=text).press("OK")


def main():
    os.makedirs(screens, exist_ok=True)
    data = tempfile.mkdtemp(prefix="parvela-shots-")
    with gui.App.start([program], cwd=data, env={"LANG": "hu_HU.UTF-8"},
                       main_window=re.compile("Parvela")) as app:
        ok(app, re.compile("Mai napra nincs"))
        shoot(app.main_window, "main-window.png")

        # A book to register into.
        app.menu(["Adatbázis karbantartás", "Iktató könyv", "Létrehozás"])
        dlg = app.wait_dialog("Iktató könyv létrehozás:")
        dlg.field("Azonosító").set_text("ADO2024")
        dlg.field("Előtag").set_text("ADÓ")
        dlg.field("Utótag").set_text("2024")
        dlg.button("Tárol").click()
        gui.wait_until(lambda: dlg.field("Azonosító").text == "", 10, "book stored")
        dlg.button("Befejezés").click()
        dlg.wait_closed()
        app.menu(["Adatbázis karbantartás", "Iktató könyv", "Választás"])
        dlg = app.wait_dialog("Iktatókönyv választás:")
        dlg.button("Kiválaszt").click()
        ok(app, "ADO2024 iktató könyv kiválasztva !")
        if dlg.exists and dlg.showing:
            dlg.button("Befejezés").click()
        dlg.wait_closed()

        # A few registrations, so the predecessor choice has rows to show.
        app.menu(["Adatbázis karbantartás", "Iktatás", "Iktatás"])
        reg = app.wait_dialog("Iktatási művelet:")
        shoot(reg, "registration.png")
        for title in ["Árajánlat a tükörfúrógép javítására", "Megrendelés: irodaszerek 2024. I. negyedév",
                      "Számla kiegyenlítése"]:
            reg.find("push button", description="Iktató szám generálása").click()
            reg.field("Cím").set_text(title)
            reg.combo("Típus").select(reg.combo("Típus").items()[0])
            reg.button("Tárol").click()
            ok(app, "Adatok tárolása rendben megtörtént !!!")
        reg.find("push button", description="Előirat kiválasztása").click()
        choice = app.wait_dialog("Előirat választása:")
        shoot(choice, "predecessor-choice.png")
        choice.button("Befejezés").click()
        choice.wait_closed()
        reg.button("Befejezés").click()
        reg.wait_closed()

        app.menu(["Keresés", "Törzsadatok", "Település"])
        finder = app.wait_dialog()
        shoot(finder, "settlement-finder.png")
        finder.key("Escape")
        finder.wait_closed()

        app.menu(["Adatbázis karbantartás", "Törzsadatok", "Típus"])
        codes = app.wait_dialog()
        shoot(codes, "code-list.png")
        codes.button("Befejezés").click()
        codes.wait_closed()

        app.close()
        app.wait_message(text="Biztosan befejezi a program használatát ?").press("Yes")
        app.wait_exit(10)


if __name__ == "__main__":
    main()
