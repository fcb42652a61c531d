#!/usr/bin/perl
# Changes one field of one record with Perl's XBase, as another dBase program would: in place,
# leaving the index file alone.
#   xbase_write.pl FILE.dbf RECNO FIELD VALUE   (RECNO counts from 1)
use strict;
use warnings;
use XBase;

my ($file, $recno, $field, $value) = @ARGV;
my $table = XBase->new($file) or die XBase->errstr . "\n";
$table->update_record_hash($recno - 1, $field => $value) or die $table->errstr . "\n";
$table->close;
