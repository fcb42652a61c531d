#!/usr/bin/env python3
"""Reads a freshly started program directory with dbfread, an outside dBase reader, and checks that
every table is readable and holds its starter content. Prints what is wrong and exits 1 on failure."""
import csv
import os
import sys

from dbfread import DBF

program_dir, reference_dir = sys.argv[1], sys.argv[2]
problems = []


def table(name):
    path = os.path.join(program_dir, name)
    return list(DBF(path, encoding='cp1250', char_decode_errors='strict', load=True))


def reference(name):
    with open(os.path.join(reference_dir, name), encoding='utf-8', newline='') as f:
        return list(csv.DictReader(f, delimiter=';'))


def expect(condition, message):
    if not condition:
        problems.append(message)


def fit_cp1250(text):
    # Letters the tables' code page lacks keep their base letter.
    import unicodedata
    out = ''
    for c in text:
        try:
            c.encode('cp1250')
            out += c
        except UnicodeEncodeError:
            out += unicodedata.normalize('NFD', c)[0]
    return out


def same_rows(file, csv_name, fields):
    rows = sorted(tuple(r[f] for f in fields) for r in table(file))
    want = sorted(tuple(fit_cp1250(r[f]) for f in fields) for r in reference(csv_name))
    expect(len(rows) == len(want), f'{file}: {len(rows)} rows, expected {len(want)}')
    expect(rows == want, f'{file}: content differs from {csv_name}')
    return rows


settlements = same_rows('Irsz.DBF', 'settlements.csv', ['IRSZ', 'TELEP', 'TELK'])
expect(len(settlements) == 3569, 'Irsz: not 3569 rows')
expect(('1011', 'Budapest', '1') in settlements, 'Irsz: 1011 is not Budapest')

countries = same_rows('Orsz.dbf', 'countries.csv', ['KOD', 'MEGNEV', 'JEL'])
expect(('248', 'Aland-szigetek', 'ALA') in countries, 'Orsz: Åland not kept as Aland')

namedays = same_rows('Nevn.DBF', 'namedays.csv', ['NEV', 'DAT', 'LEIR'])
expect(len(namedays) == 6432, 'Nevn: not 6432 rows')
expect(any(r[0] == 'Árpád' and r[1] == '01.05' for r in namedays), 'Nevn: Árpád 01.05 missing')
expect(max(len(r[2]) for r in namedays) == 211, 'Nevn: longest meaning not intact')

retention = {r['MIDO']: r['NAPSZ'] for r in table('Mido.DBF')}
for period, days in {'1 év': 365, '5 év': 1825, '10 év': 3650}.items():
    expect(retention.get(period) == days, f'Mido: {period} is not {days} days')
expect(all(days != 0 for days in retention.values()), 'Mido: a period without days')

for file, field, value in [('Tip.dbf', 'TIP', 'Levél'), ('Irany.dbf', 'IRANY', 'Kimenő'),
                           ('Erkmod.dbf', 'ERKMOD', 'Posta'), ('Tovmod.dbf', 'TOVMOD', 'Posta'),
                           ('Helysz.dbf', 'HELYSZ', 'Irattár'), ('Uint.dbf', 'UINT', 'Titkárság'),
                           ('Statusz.dbf', 'STATUSZ', 'Folyamatban'), ('Irjel.dbf', 'IRJEL', 'Általános ügyek'),
                           ('Utem.dbf', 'UTEM', 'Egyszeri')]:
    expect(value in [r[field] for r in table(file)], f'{file}: {value} missing')

empty = ['Config.DBF', 'Iktkonyv.dbf', 'Partner.dbf', 'Partner_uint.DBF', 'Cimtar.DBF', 'Cimtar_Tmp.DBF',
         'Hinapl.dbf', 'M_naplo.dbf', 'S_naplo.DBF', 'Stat_tmp.DBF', 'Email.dbf', 'Base/Ikt.dbf', 'Base/Ikt_all.dbf', 'Base/Ikt_ball.dbf', 'Base/Ikt_tet.dbf']
for file in empty:
    expect(table(file) == [], f'{file}: not empty')

registration = DBF(os.path.join(program_dir, 'Base/Ikt.dbf'))
expect(registration.field_names[:3] == ['ISZ', 'ELOT', 'FOSZ'] and registration.field_names[-1] == 'LEIR',
       'Base/Ikt.dbf: unexpected fields ' + ' '.join(registration.field_names))

for p in problems:
    print(p)
sys.exit(1 if problems else 0)
